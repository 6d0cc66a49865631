/*
 * Builds the client-side title bar as a horizontal box: the icon and the ellipsised caption are
 * packed from the start, with the caption taking the spare width, and the minimise and close
 * buttons are packed from the end when asked for. One helper gives both buttons the same flat,
 * unfocusable look and the style classes the skin matches.
 */
#include "app/title_bar.h"

#include "platform/frame_metrics.h"

namespace vantelo::app {

namespace {
void makeTitleButton(Gtk::Button& button, const char* iconName, const char* styleClass) {
  button.set_image_from_icon_name(iconName, Gtk::ICON_SIZE_MENU);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_can_focus(false);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.get_style_context()->add_class("titlebutton");
  button.get_style_context()->add_class(styleClass);
}
}  // namespace

TitleBar::TitleBar(const std::string& caption, bool minimiseButton, bool closeButton)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  get_style_context()->add_class("titlebar");
  get_style_context()->add_class("vantelo-titlebar");
  set_size_request(-1, platform::kTitleBarHeight);
  icon_.get_style_context()->add_class("vantelo-titlebar-icon");
  title_.set_text(caption);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_xalign(0.0f);
  title_.get_style_context()->add_class("title");
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  makeTitleButton(minimise_, "window-minimize-symbolic", "minimize");
  makeTitleButton(close_, "window-close-symbolic", "close");
  // Packed from the end, close goes in first and lands rightmost, with minimise to its left.
  if (closeButton) pack_end(close_, Gtk::PACK_SHRINK);
  if (minimiseButton) pack_end(minimise_, Gtk::PACK_SHRINK);
}

void TitleBar::setIcon(const Glib::RefPtr<Gdk::Pixbuf>& icon16) { icon_.set(icon16); }

}  // namespace vantelo::app
