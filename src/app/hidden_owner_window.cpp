#include "app/hidden_owner_window.h"

#include <memory>

namespace vantelo::app {

namespace {
std::unique_ptr<Gtk::Window>& holder() {
  static std::unique_ptr<Gtk::Window> window;
  return window;
}
}  // namespace

void createHiddenOwnerWindow() {
  auto window = std::make_unique<Gtk::Window>();
  window->set_title("");
  window->set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
  window->set_skip_taskbar_hint(true);
  window->set_default_size(1, 1);
  // Owned windows point at it, which needs a real (unmapped) X window.
  gtk_widget_realize(GTK_WIDGET(window->gobj()));
  holder() = std::move(window);
}

Gtk::Window& hiddenOwnerWindow() {
  if (!holder()) createHiddenOwnerWindow();
  return *holder();
}

void destroyHiddenOwnerWindow() { holder().reset(); }

}  // namespace vantelo::app
