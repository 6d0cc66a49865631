#include "controls_test_support.h"

#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <cstdlib>

#include "platform/font_aliases.h"

namespace vantelo::test {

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

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  // Wakes the loop now and then so the condition is looked at even when no
  // event arrives.
  const guint ticker = g_timeout_add(10, [](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
  bool met = condition();
  while (!met && std::chrono::steady_clock::now() < end) {
    g_main_context_iteration(nullptr, TRUE);
    met = condition();
  }
  g_source_remove(ticker);
  return met;
}

void drainEvents() {
  gdk_display_sync(gdk_display_get_default());
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool xdotoolAvailable() {
  gchar* path = g_find_program_in_path("xdotool");
  g_free(path);
  return path != nullptr;
}

bool xdotool(const std::vector<std::string>& arguments) {
  std::vector<gchar*> argv{const_cast<gchar*>("xdotool")};
  for (const auto& argument : arguments) argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  gint status = 0;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                    nullptr)) {
    return false;
  }
  return g_spawn_check_wait_status(status, nullptr);
}

HostWindow::HostWindow(int width, int height) : window_(std::make_unique<Gtk::Window>()) {
  window_->set_default_size(width, height);
  window_->set_resizable(false);
  layout_.set_size_request(width, height);
  window_->add(layout_);
}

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
  const unsigned char* row = image->get_data() + y * image->get_stride();
  const auto* word = reinterpret_cast<const std::uint32_t*>(row) + x;
  return *word & 0xFFFFFFu;
}

}  // namespace vantelo::test
