/*
 * Keeps the current Shell reachable through a pointer its constructor sets and its destructor
 * clears, and ends the run either fully (exit steps, final steps, then every window retired and
 * released) or with final steps only.
 */
#include "app/shell.h"

namespace vantelo::app {

namespace {
Shell* running = nullptr;
}

Shell::Shell() : ownerWindow_(std::make_unique<Gtk::Window>()) {
  ownerWindow_->set_title("");
  ownerWindow_->set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
  ownerWindow_->set_skip_taskbar_hint(true);
  ownerWindow_->set_default_size(1, 1);
  // Owned windows point at it, which needs a real (unmapped) X window.
  gtk_widget_realize(GTK_WIDGET(ownerWindow_->gobj()));
  running = this;
}

Shell::~Shell() {
  // A newer Shell's registration is left in place.
  if (running == this) running = nullptr;
}

void Shell::shutDown() {
  for (auto& step : exitSteps_) step();
  for (auto& step : finalSteps_) step();
  for (OpenWindow* window : windows_.all()) windows_.retire(*window);
  windows_.releaseRetired();
  ownerWindow_.reset();
}

void Shell::abandon() {
  for (auto& step : finalSteps_) step();
  ownerWindow_.reset();
}

Shell& shell() { return *running; }

bool shellRunning() { return running != nullptr; }

}  // namespace vantelo::app
