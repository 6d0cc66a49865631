#pragma once
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace vantelo::app {

// The compact title bar drawn by the program itself (client-side), so that
// the window's outer size is exact and the skin can draw it.
class TitleBar : public Gtk::Box {
 public:
  TitleBar(const std::string& caption, bool minimiseButton, bool closeButton);
  void setIcon(const Glib::RefPtr<Gdk::Pixbuf>& icon16);
  Glib::SignalProxy<void> signalMinimise() { return minimise_.signal_clicked(); }
  Glib::SignalProxy<void> signalClose() { return close_.signal_clicked(); }

 private:
  Gtk::Image icon_;
  Gtk::Label title_;
  Gtk::Button minimise_;
  Gtk::Button close_;
};

}  // namespace vantelo::app
