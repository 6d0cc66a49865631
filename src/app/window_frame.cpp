/*
 * Builds each program window as an undecorated, fixed-size GTK window and places it at the
 * described corner or centred on the primary monitor. Its own title bar sits above a background
 * event box that holds the client area. A press on the title bar either starts a drag, which the
 * shell's input rules then feed through followDrag, or opens a window menu. Close and minimise
 * requests from the title bar, the menu and the window manager all leave as the two signals.
 * showFullScreen swaps the window between its fixed layout and a single page filling the screen,
 * keeping in restore_ what it must put back.
 */
#include "app/window_frame.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include "platform/frame_metrics.h"

// Last: Xlib macros clash with the C++ bindings above.
#include <gdk/gdkx.h>

namespace vantelo::app {

namespace {

// The shell walks the Tab stops itself (Tab and Shift+Tab alone); GTK's own
// focus chain must not move on the Tab keys it leaves to the focused
// control, such as Ctrl+Tab, which GtkWindow binds to focus moves too.
void keepTabKeysFromFocusChain(GtkWindow* window, GtkDirectionType, gpointer) {
  // gtk_get_current_event returns a copy, freed below; with no event under way the focus move goes
  // ahead.
  GdkEvent* event = gtk_get_current_event();
  if (event == nullptr) return;
  if (event->type == GDK_KEY_PRESS && (event->key.keyval == GDK_KEY_Tab || event->key.keyval == GDK_KEY_ISO_Left_Tab ||
                                       event->key.keyval == GDK_KEY_KP_Tab)) {
    g_signal_stop_emission_by_name(window, "move-focus");
  }
  gdk_event_free(event);
}

}  // namespace

WindowFrame::WindowFrame(const WindowDescription& description, Gtk::Window* owner)
    : frame_(Gtk::ORIENTATION_VERTICAL, 0),
      titleBar_(description.caption, description.minimiseButton, description.closeButton),
      client_(platform::clientWidth(description.width), platform::clientHeight(description.height)),
      width_(description.width),
      height_(description.height) {
  get_style_context()->add_class("vantelo-window");
  // The window's class handler for move-focus runs last, so stopping the emission in this handler
  // keeps GTK's own move from happening.
  g_signal_connect(gobj(), "move-focus", G_CALLBACK(keepTabKeysFromFocusChain), nullptr);
  set_title(description.caption);
  set_decorated(false);
  set_resizable(false);
  set_keep_above(description.alwaysOnTop);
  if (owner != nullptr) {
    set_transient_for(*owner);
    set_skip_taskbar_hint(true);
  }
  background_.get_style_context()->add_class("vantelo-client");
  background_.set_visible_window(true);
  background_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  background_.add(client_);
  frame_.get_style_context()->add_class("vantelo-frame");
  titleArea_.set_visible_window(false);
  titleArea_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  titleArea_.add(titleBar_);
  // Passing false connects before the default handler, so onTitleBarPress sees every press first,
  // and its true return stops the press from going further.
  titleArea_.signal_button_press_event().connect(sigc::mem_fun(*this, &WindowFrame::onTitleBarPress), false);
  // The drag's motion and release reach the window through the shell's input
  // rules, which follow every drag started on it.
  frame_.pack_start(titleArea_, Gtk::PACK_SHRINK);
  frame_.pack_start(background_, Gtk::PACK_SHRINK);
  add(frame_);

  titleBar_.signalClose().connect([this] { signalCloseAsked.emit(); });
  titleBar_.signalMinimise().connect([this] { signalMinimiseAsked.emit(); });

  if (description.startPosition == StartPosition::kAtLeftTop) {
    move(description.left, description.top);
  } else {
    const Gdk::Point at = centredPosition(description.width, description.height);
    move(at.get_x(), at.get_y());
  }
  titleBar_.show_all();
  titleArea_.show();
  background_.show();
  client_.show();
  frame_.show();
}

bool WindowFrame::onTitleBarPress(GdkEventButton* event) {
  // Double and triple clicks arrive as their own event types and are swallowed here; each press of
  // them already came as a GDK_BUTTON_PRESS.
  if (event->type != GDK_BUTTON_PRESS) return true;  // no maximising by double-click
  if (event->button == 1) {
    startDrag(event->x_root, event->y_root);
    return true;
  }
  if (event->button == 3) {
    // The window menu: the manager's own where it offers one.
    if (!gdk_window_show_window_menu(get_window()->gobj(), reinterpret_cast<GdkEvent*>(event))) {
      windowMenu_ = std::make_unique<Gtk::Menu>();
      auto* move = Gtk::manage(new Gtk::MenuItem("移动(_M)", true));
      auto* minimise = Gtk::manage(new Gtk::MenuItem("最小化(_N)", true));
      auto* close = Gtk::manage(new Gtk::MenuItem("关闭(_C)\tAlt+F4", true));
      move->signal_activate().connect([this] { startKeyboardMove(); });
      minimise->signal_activate().connect([this] { signalMinimiseAsked.emit(); });
      close->signal_activate().connect([this] { signalCloseAsked.emit(); });
      windowMenu_->append(*move);
      windowMenu_->append(*minimise);
      windowMenu_->append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
      windowMenu_->append(*close);
      windowMenu_->show_all();
      windowMenu_->popup_at_pointer(reinterpret_cast<GdkEvent*>(event));
    }
    return true;
  }
  return false;
}

// The window menu's Move, as on Windows: the window manager moves the window
// with the arrow keys (or the pointer) until Enter, and Esc puts it back.
// Button 0 asks for its keyboard move.
void WindowFrame::startKeyboardMove() {
  int x = 0, y = 0, width = 0, height = 0;
  get_position(x, y);
  get_size(width, height);
  // Half the width and height put the grab point at the window's centre: a 400x300 window at (100,
  // 50) is grabbed at (300, 200).
  begin_move_drag(0, x + width / 2, y + height / 2, gtk_get_current_event_time());
}

void WindowFrame::setIcons(const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& icons) {
  if (icons.empty()) return;
  set_icon_list(icons);
  // The title bar shows the narrowest image: from icons 48, 16 and 32 pixels wide it takes the 16.
  Glib::RefPtr<Gdk::Pixbuf> smallest = icons.front();
  for (const auto& icon : icons) {
    if (icon->get_width() < smallest->get_width()) smallest = icon;
  }
  titleBar_.setIcon(smallest);
}

void WindowFrame::startDrag(double xRoot, double yRoot) {
  drag_ = {true, false, xRoot, yRoot, 0, 0};
  get_position(drag_.windowX, drag_.windowY);
}

bool WindowFrame::followDrag(const GdkEventMotion& motion) {
  if (!drag_.armed) return false;
  // Motion without button 1 held ends the drag, whichever way the release went.
  if (!(motion.state & GDK_BUTTON1_MASK)) {
    endDrag();
    return false;
  }
  // Once past the threshold, moving stays true for the rest of the drag, so small later motions
  // still move the window.
  drag_.moving = drag_.moving || gtk_drag_check_threshold(
                                     GTK_WIDGET(gobj()), static_cast<int>(drag_.xRoot), static_cast<int>(drag_.yRoot),
                                     static_cast<int>(motion.x_root), static_cast<int>(motion.y_root));
  if (!drag_.moving) return false;
  // The window keeps its offset from the pointer: started at (100, 80) with the press at (500,
  // 300), a motion to (520, 310) moves it to (120, 90).
  move(drag_.windowX + static_cast<int>(motion.x_root - drag_.xRoot),
       drag_.windowY + static_cast<int>(motion.y_root - drag_.yRoot));
  return true;
}

void WindowFrame::showFullScreen(Gtk::Widget& page, bool on) {
  if (on && restore_.page == nullptr) {
    restore_.page = &page;
    page.get_size_request(restore_.rect.width, restore_.rect.height);
    restore_.rect.x = client_.child_property_x(page).get_value();
    restore_.rect.y = client_.child_property_y(page).get_value();
    for (Gtk::Widget* child : client_.get_children()) {
      if (child != &page && child->get_visible()) {
        child->hide();
        restore_.hidden.push_back(child);
      }
    }
    titleArea_.hide();
    frame_.get_style_context()->add_class("fullscreen");
    const Gdk::Rectangle screen = primaryScreen();
    client_.resize(screen.get_width(), screen.get_height());
    client_.place(page, 0, 0, screen.get_width(), screen.get_height());
    // A non-resizable GTK window pins its size hints to its own size; lifting that lets the
    // manager give it the screen's size.
    set_resizable(true);
    fullscreen();
  } else if (!on && restore_.page == &page) {
    unfullscreen();
    frame_.get_style_context()->remove_class("fullscreen");
    titleArea_.show();
    client_.resize(platform::clientWidth(width_), platform::clientHeight(height_));
    client_.place(page, restore_.rect.x, restore_.rect.y, restore_.rect.width, restore_.rect.height);
    for (Gtk::Widget* child : restore_.hidden) child->show();
    restore_ = {};
    set_resizable(false);
  }
}

bool WindowFrame::on_delete_event(GdkEventAny*) {
  signalCloseAsked.emit();
  return true;  // the shell decides and destroys the window itself
}

Gdk::Rectangle primaryScreen() {
  auto display = Gdk::Display::get_default();
  auto monitor = display->get_primary_monitor();
  if (!monitor) monitor = display->get_monitor(0);
  Gdk::Rectangle screen;
  monitor->get_geometry(screen);
  return screen;
}

// A window 801 by 600 on a 1920x1080 screen at (0, 0) goes to (559, 240); a window wider than the
// screen gets a negative x.
Gdk::Point centredPosition(int width, int height) {
  const Gdk::Rectangle screen = primaryScreen();
  // Each division truncates toward zero, as integer division does.
  return Gdk::Point(screen.get_x() + (screen.get_width() - width) / 2,
                    screen.get_y() + (screen.get_height() - height) / 2);
}

void WindowFrame::activate() {
  guint32 time = gtk_get_current_event_time();
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(gobj()));
  // With no event being handled, the time is taken from the X server, which only an X11 window can
  // ask.
  if (time == GDK_CURRENT_TIME && native != nullptr && GDK_IS_X11_WINDOW(native)) {
    time = gdk_x11_get_server_time(native);
  }
  gtk_window_present_with_time(gobj(), time);
}

}  // namespace vantelo::app
