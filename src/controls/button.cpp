#include "controls/button.h"

#include <gtkmm/label.h>

namespace vantelo::controls {

Button::Button(const ButtonSettings& settings, EventSink sink) : sink_(std::move(sink)) {
  button_.set_label(settings.text);
  button_.get_style_context()->add_class("vantelo-button");
  button_.set_can_default(false);
  button_.set_focus_on_click(true);
  if (auto* label = dynamic_cast<Gtk::Label*>(button_.get_child())) {
    label->set_justify(Gtk::JUSTIFY_CENTER);
    label->set_halign(Gtk::ALIGN_CENTER);
    label->set_valign(Gtk::ALIGN_CENTER);
  }
  button_.signal_clicked().connect([this] { sink_(kClicked, {}); });
}

}  // namespace vantelo::controls
