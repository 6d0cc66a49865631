#pragma once
#include <cstdint>
#include <functional>

namespace vantelo::app {

// Queues a message behind those already waiting; the next loop handles it.
void postMessage(std::function<void()> message);
// Queues the quit message; it stays queued until the outermost loop takes it.
void postQuit(int exitCode);
// Handles every message already waiting, leaving a quit message queued.
void dispatchWaitingMessages();

// Runs until the quit message; blocks while there is nothing to do.
void messageLoop();
// Runs until the window of that serial is gone or the quit message is next.
void modalWait(std::uint64_t awaitedWindow);

}  // namespace vantelo::app
