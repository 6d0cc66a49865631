#include "app/message_loop.h"

#include <glib.h>

#include "app/open_window_state.h"
#include "app/run_state.h"
#include "app/shell.h"

namespace vantelo::app {

namespace {

gboolean runPosted(gpointer data) {
  auto* message = static_cast<std::function<void()>*>(data);
  (*message)();
  return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// One turn of the loop: blocks until something happens, then handles it.
void handleNext(bool mayBlock) {
  WindowRegistry::instance().releaseRetired();
  g_main_context_iteration(nullptr, mayBlock);
  WindowRegistry::instance().releaseRetired();
}

}  // namespace

RunState& runState() {
  static RunState state;
  return state;
}

void postMessage(std::function<void()> message) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new std::function<void()>(std::move(message)), freePosted);
}

void postQuit(int exitCode) {
  postMessage([exitCode] {
    runState().quitPosted = true;
    runState().exitCode = exitCode;
  });
}

void dispatchWaitingMessages() {
  // Bounded: a busy page could keep the queue from ever running dry.
  for (int handled = 0; handled < 10000 && g_main_context_pending(nullptr); ++handled) {
    handleNext(false);
  }
}

void messageLoop() {
  while (!runState().quitPosted) handleNext(true);
}

void modalWait() {
  const std::uint64_t awaited = runState().awaitedWindow;
  while (!runState().quitPosted && WindowRegistry::instance().findSerial(awaited) != nullptr) {
    handleNext(true);
  }
}

}  // namespace vantelo::app
