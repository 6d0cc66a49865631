/*
 * Builds the frame and title-bar geometry stylesheet as one string, using the platform border
 * width and title height as pixel values. It adds the sheet to the default screen at application
 * priority. The skin library adds its provider at user priority, which GTK ranks higher, so a skin
 * rule for the same property wins.
 */
#include "app/base_style.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <string>

#include "platform/frame_metrics.h"

namespace vantelo::app {

void installBaseStyle() {
  // A border metric of 3 would become "3px" in every rule that uses it.
  const std::string border = std::to_string(platform::kFrameBorder) + "px";
  const std::string title = std::to_string(platform::kTitleBarHeight) + "px";
  // The message-box rules strip the client-side decoration's margin, rounding and shadow, so the
  // dialog's edge is just the border.
  const std::string css =
      "window.vantelo-message-box.csd, window.vantelo-message-box.solid-csd"
      " { padding: 0; margin: 0; border-radius: 0; box-shadow: none; }\n"
      "window.vantelo-message-box decoration"
      " { margin: 0; padding: 0; border-radius: 0; box-shadow: none; border: " +
      border +
      " solid #a9a9a9; }\n"
      ".vantelo-frame { margin: 0; padding: 0; border: " +
      border +
      " solid #a9a9a9; }\n"
      ".vantelo-frame.fullscreen { border-width: 0; }\n"
      ".vantelo-titlebar { min-height: " +
      title +
      "; padding: 0 2px; margin: 0; border-width: 0;"
      " border-radius: 0; box-shadow: none; }\n"
      ".vantelo-titlebar .title { margin: 0 4px; padding: 0; font-size: 9pt; }\n"
      ".vantelo-titlebar-icon { margin: 0 0 0 2px; padding: 0; }\n"
      ".vantelo-titlebar button.titlebutton { min-height: 17px; min-width: 21px; padding: 0; margin: 0 0 0 2px;"
      " border-width: 1px; border-radius: 2px; }\n"
      ".vantelo-titlebar button.titlebutton image { padding: 0; margin: 0; }\n"
      "window.vantelo-window { font-size: 9pt; }\n"
      "button.vantelo-button { min-height: 0; min-width: 0; padding: 0 2px; }\n";
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  // Gdk::Screen::get_default has a screen only once GTK has a default display, so this must run
  // after GTK is initialised.
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace vantelo::app
