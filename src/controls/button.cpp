#include "controls/button.h"

#include <glibmm/main.h>
#include <gtkmm/label.h>

namespace vantelo::controls {

Button::Button(const ButtonSettings& settings, EventSink<Event> sink) : sink_(std::move(sink)) {
  button_.set_label(settings.text);
  button_.get_style_context()->add_class("vantelo-button");
  button_.set_can_default(false);
  button_.set_focus_on_click(true);
  if (auto* label = dynamic_cast<Gtk::Label*>(button_.get_child())) {
    label->set_justify(Gtk::JUSTIFY_CENTER);
    label->set_halign(Gtk::ALIGN_CENTER);
    label->set_valign(Gtk::ALIGN_CENTER);
  }
  // The click is raised from the loop, not from inside the toolkit's event
  // dispatch: a handler may run a nested loop for a modal window (a web view
  // created inside the dispatch never paints) or destroy this very button.
  button_.signal_clicked().connect([this] {
    std::weak_ptr<bool> alive = alive_;
    Glib::signal_idle().connect_once(
        [alive, sink = sink_] {
          if (!alive.expired()) sink(Event::kClicked, {});
        },
        Glib::PRIORITY_DEFAULT);
  });
}

}  // namespace vantelo::controls
