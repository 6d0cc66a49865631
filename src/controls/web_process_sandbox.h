#pragma once

namespace vantelo::controls {

// Whether the engine's web processes can be shut in bubblewrap's sandbox on
// this machine: bwrap and xdg-dbus-proxy are there and bwrap can make its
// namespaces. Found out once per run, by starting bwrap once.
bool webProcessSandboxWorks();

// Starts finding that out on a thread of its own, so that the check runs
// while the toolkit starts instead of before the first page can load.
void startWebProcessSandboxProbe();

}  // namespace vantelo::controls
