#pragma once
#include <gtkmm/window.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/exact_layout.h"

namespace vantelo::test {

// True when an X display is reachable; installs the font aliases first and
// initialises GTK on it.
bool displayReady();

// Runs the main loop until the condition holds or the deadline passes.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Handles every event already waiting, without blocking.
void drainEvents();

// Runs xdotool with the arguments; true when it succeeded.
bool xdotoolAvailable();
bool xdotool(const std::vector<std::string>& arguments);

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
