#pragma once
#include <gtkmm/window.h>

#include <cstdint>
#include <memory>

#include "controls/exact_layout.h"
#include "gtk_test_support.h"

namespace vantelo::test {

// True when an X display is reachable; installs the font aliases first and
// initialises GTK on it.
bool displayReady();

// Handles every event already waiting, without blocking.
void drainEvents();

// A top-level window whose client area places controls at exact rectangles.
class HostWindow {
 public:
  HostWindow(int width, int height);
  ~HostWindow();
  void place(Gtk::Widget& widget, int left, int top, int width, int height);
  // Shows the window and waits until it is mapped and has the focus.
  bool show();
  Gtk::Window& window() { return *window_; }

 private:
  std::unique_ptr<Gtk::Window> window_;
  controls::ExactLayout layout_;
};

// The widget drawn as it is on screen, into an image of its allocated size.
Cairo::RefPtr<Cairo::ImageSurface> snapshot(Gtk::Widget& widget);
std::uint32_t pixel(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y);  // 0xRRGGBB

}  // namespace vantelo::test
