#pragma once
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/menu.h>
#include <gtkmm/window.h>
#include <memory>

#include "app/client_area.h"
#include "app/title_bar.h"
#include "app/window_description.h"

namespace vantelo::app {

// The top-level window built from a description's fields: exact outer size,
// fixed frame, own title bar, and a client area that clips its controls.
// The frame is drawn by the program (the window manager draws none), so the
// outer size and position are exact and the skin draws the frame too.
class WindowFrame : public Gtk::Window {
 public:
  WindowFrame(const WindowDescription& description, Gtk::Window* owner);

  ClientArea& clientArea() { return client_; }
  Gtk::EventBox& background() { return background_; }
  void setIcons(const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& icons);

  // Dragging the window by a press on it: the window follows the pointer
  // while the button is held, once it has passed the drag threshold. The
  // program moves it itself: handing the move to the window manager at the
  // press left it moving the window with nothing held after a quick click,
  // swallowing keys. followDrag returns whether it moved the window.
  void startDrag(double xRoot, double yRoot);
  bool followDrag(const GdkEventMotion& motion);
  void endDrag() { drag_.armed = false; }

  // A page's own full-screen request: the page fills the screen, everything
  // else of the window steps aside until it leaves full screen again.
  void showFullScreen(Gtk::Widget& page, bool on);

  // Brings the window forward and gives it the focus. The window manager
  // raises a window over the active one only for a user action at least as
  // recent as that window's, so the request carries the time of the input
  // being handled (the server's time when there is none).
  void activate();

  // Asked to close by the title bar, the window manager (Alt+F4, window menu).
  sigc::signal<void> signalCloseAsked;
  // Asked to minimise by the title bar's button or its window menu.
  sigc::signal<void> signalMinimiseAsked;

 protected:
  bool on_delete_event(GdkEventAny* event) override;

 private:
  bool onTitleBarPress(GdkEventButton* event);
  void startKeyboardMove();

  struct Restore {
    Gtk::Widget* page = nullptr;
    GdkRectangle rect{};
    std::vector<Gtk::Widget*> hidden;
  } restore_;
  struct Drag {
    bool armed = false;
    bool moving = false;
    double xRoot = 0, yRoot = 0;
    int windowX = 0, windowY = 0;
  } drag_;
  std::unique_ptr<Gtk::Menu> windowMenu_;
  Gtk::Box frame_;
  Gtk::EventBox titleArea_;
  TitleBar titleBar_;
  Gtk::EventBox background_;
  ClientArea client_;
  int width_, height_;
};

// The primary monitor's full area.
Gdk::Rectangle primaryScreen();

// Where a window of that outer size goes when centred on the primary screen.
Gdk::Point centredPosition(int width, int height);

}  // namespace vantelo::app
