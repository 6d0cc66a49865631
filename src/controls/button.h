#pragma once
#include <gtkmm/button.h>
#include <string>

#include "controls/control.h"
#include "controls/control_event.h"

namespace vantelo::controls {

struct ButtonSettings {
  std::string text;
};

// A push button; raises event 0 (clicked).
class Button : public Control {
 public:
  enum Event : int { kClicked = 0 };
  Button(const ButtonSettings& settings, EventSink sink);
  Gtk::Widget& widget() override { return button_; }
  bool canTakeFocus() const override { return true; }

 private:
  Gtk::Button button_;
  EventSink sink_;
};

}  // namespace vantelo::controls
