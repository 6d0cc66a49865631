#include "app/message_loop.h"

#include <glib.h>

#include "app/shell.h"

namespace vantelo::app {

namespace {

gboolean runPosted(gpointer data) {
  auto* message = static_cast<std::function<void()>*>(data);
  (*message)();
  return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// Retired windows are freed only once no handler runs: a handler of the
// window may still be on the stack.
void releaseRetiredWindows() {
  if (shell().loop().handlerDepth == 0) shell().windows().releaseRetired();
}

// One turn of the loop: blocks until something happens, then handles it.
void handleNext(bool mayBlock) {
  releaseRetiredWindows();
  g_main_context_iteration(nullptr, mayBlock);
  releaseRetiredWindows();
}

}  // namespace

void postMessage(std::function<void()> message) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new std::function<void()>(std::move(message)), freePosted);
}

void postQuit(int exitCode) {
  postMessage([exitCode] {
    shell().loop().quitPosted = true;
    shell().loop().exitCode = exitCode;
  });
}

void dispatchWaitingMessages() {
  // Bounded: a busy page could keep the queue from ever running dry.
  for (int handled = 0; handled < 10000 && g_main_context_pending(nullptr); ++handled) {
    handleNext(false);
  }
}

void messageLoop() {
  while (!shell().loop().quitPosted) handleNext(true);
}

void modalWait(std::uint64_t awaitedWindow) {
  while (!shell().loop().quitPosted && shell().windows().findSerial(awaitedWindow) != nullptr) {
    handleNext(true);
  }
}

}  // namespace vantelo::app
