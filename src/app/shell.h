#pragma once
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/open_window_state.h"

namespace vantelo::app {

// Where the loops stand; the one UI thread reads and writes it.
struct LoopState {
  bool loopStarted = false;  // the outermost loop runs: a last window gone ends the run
  bool quitPosted = false;
  int exitCode = 0;
  int handlerDepth = 0;  // handlers currently on the stack
};

// The run's own state, in one object that start-up creates and shutdown
// ends: the open windows, the loops, the invisible owner of modal windows
// and the steps that end the run.
class Shell {
 public:
  Shell();
  ~Shell();

  WindowRegistry& windows() { return windows_; }
  LoopState& loop() { return loop_; }
  // The invisible owner of modally opened windows: they get no taskbar entry
  // and are not owned by the main window. Never shown.
  Gtk::Window& ownerWindow() { return *ownerWindow_; }

  // Steps run at the end of the run, in the order added. Exit steps run only
  // when the run ends normally; final steps after a fatal error too.
  void addExitStep(std::function<void()> step) { exitSteps_.push_back(std::move(step)); }
  void addFinalStep(std::function<void()> step) { finalSteps_.push_back(std::move(step)); }
  // A normal end: exit steps, final steps, then every window goes.
  void shutDown();
  // After a fatal error: final steps only; the process ends next.
  void abandon();

 private:
  void releaseOwnerWindow();

  WindowRegistry windows_;
  LoopState loop_;
  std::unique_ptr<Gtk::Window> ownerWindow_;
  std::vector<std::function<void()>> exitSteps_;
  std::vector<std::function<void()>> finalSteps_;
};

// The shell of the run under way: every part of the shell reaches it here.
// Only valid between the Shell's creation and its end.
Shell& shell();
bool shellRunning();

}  // namespace vantelo::app
