#pragma once

namespace vantelo::controls {

// Whether the engine's web processes can be shut in bubblewrap's sandbox on
// this machine: bwrap and xdg-dbus-proxy are there and bwrap can make its
// namespaces. Found out once per run, by starting bwrap once.
bool webProcessSandboxWorks();

}  // namespace vantelo::controls
