/*
 * Declares the push button control, its settings and its one own event.
 */
#pragma once
#include <gtkmm/button.h>
#include <memory>
#include <string>

#include "controls/control.h"
#include "controls/control_event.h"

namespace vantelo::controls {

struct ButtonSettings {
  std::string text;
};

// A push button.
class Button : public ControlWith<ButtonSettings> {
 public:
  enum class Event { kClicked };
  Button(const ButtonSettings& settings, EventSink<Event> sink);
  Gtk::Widget& widget() override { return button_; }
  bool canTakeFocus() const override { return true; }

 private:
  EventSink<Event> sink_;
  // Queued clicks hold a weak pointer to this; once the button is destroyed it expires and they
  // raise nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Gtk::Button button_;
};

}  // namespace vantelo::controls
