/*
 * Helpers for widget checks that need a real X display. A caller checks displayReady before
 * touching GTK, builds a HostWindow of fixed size, places widgets in it at exact rectangles, then
 * calls show to wait for mapping and focus. drainEvents flushes pending work between actions, and
 * snapshot with pixel reads back the colours a widget actually draws.
 */
#include "controls_test_support.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdlib>

#include "platform/font_aliases.h"

namespace vantelo::test {

// The DISPLAY check runs on every call, but font aliases and GTK start-up happen once: the static
// lambda caches its result, a failed gtk_init_check included, so a later call never retries.
bool displayReady() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return false;
  static const bool ready = [] {
    platform::installFontAliases();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ready;
}

// gdk_display_sync first makes the X server answer every request already sent, so the events that
// result are queued before the non-blocking loop runs; the loop ends at the first iteration that
// dispatches nothing.
void drainEvents() {
  gdk_display_sync(gdk_display_get_default());
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

HostWindow::HostWindow(int width, int height) : window_(std::make_unique<Gtk::Window>()) {
  window_->set_default_size(width, height);
  window_->set_resizable(false);
  layout_.set_size_request(width, height);
  window_->add(layout_);
}

// Members are destroyed in reverse order, so layout_ goes before window_; taking it out of the
// window first keeps the window from holding a destroyed child.
HostWindow::~HostWindow() {
  window_->hide();
  window_->remove();
}

void HostWindow::place(Gtk::Widget& widget, int left, int top, int width, int height) {
  layout_.place(widget, left, top, width, height);
}

bool HostWindow::show() {
  window_->show_all();
  window_->present();
  GtkWidget* window = GTK_WIDGET(window_->gobj());
  // The result is whatever waitUntil reports for this condition: a realized GdkWindow that is
  // viewable and a top-level that holds the keyboard focus.
  return waitUntil([window] {
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    return gdkWindow != nullptr && gdk_window_is_viewable(gdkWindow) &&
           gtk_window_has_toplevel_focus(GTK_WINDOW(window));
  });
}

Cairo::RefPtr<Cairo::ImageSurface> snapshot(Gtk::Widget& widget) {
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, widget.get_allocated_width(),
                                           widget.get_allocated_height());
  auto cr = Cairo::Context::create(image);
  cr->set_source_rgb(1, 0, 1);  // shows where nothing was drawn
  cr->paint();
  gtk_widget_draw(widget.gobj(), cr->cobj());
  image->flush();
  return image;
}

std::uint32_t pixel(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  // Row y starts y strides into the buffer; RGB24 stores each pixel as one 32-bit word whose top
  // byte is unused, so the mask leaves 0xRRGGBB. x and y must lie inside the image.
  const unsigned char* row = image->get_data() + y * image->get_stride();
  const auto* word = reinterpret_cast<const std::uint32_t*>(row) + x;
  return *word & 0xFFFFFFu;
}

}  // namespace vantelo::test
