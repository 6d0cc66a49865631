#pragma once
#include <functional>

namespace vantelo::app {

// Queues a message behind those already waiting; the next loop handles it.
void postMessage(std::function<void()> message);
// Queues the quit message; it stays queued until the outermost loop takes it.
void postQuit(int exitCode);
// Handles every message already waiting, leaving a quit message queued.
void dispatchWaitingMessages();

}  // namespace vantelo::app
