/*
 * Helpers shared by the GTK tests: they start GTK once on an X display, run the main loop until a
 * condition holds, wait for windows to be mapped, search widget trees and drive real pointer and
 * key input through the xdotool program. The input helpers find their target by the toplevel's X
 * window id, so they need the X11 backend and a window that is already mapped.
 */
#include "gtk_test_support.h"

#include <gdk/gdkx.h>

#include <cstdlib>
#include <string>

namespace vantelo::test {

bool gtkOnDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return false;
  // Being static, gtk_init_check runs only on the first call that finds DISPLAY set; every later
  // call reuses that first result.
  static const bool ready = gtk_init_check(nullptr, nullptr);
  return ready;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  // Wakes the loop now and then so the condition is looked at even when no
  // event arrives.
  const guint ticker = g_timeout_add(10, [](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
  // Checked once before any iteration, so a condition that already holds returns without blocking.
  bool met = condition();
  while (!met && std::chrono::steady_clock::now() < end) {
    // Blocks until some source is ready; the 10 ms ticker keeps each wait short when no events
    // come, so the deadline is looked at again soon.
    g_main_context_iteration(nullptr, TRUE);
    met = condition();
  }
  // Removed so that the ticker does not keep waking the loop after this call.
  g_source_remove(ticker);
  return met;
}

bool isMapped(GtkWidget* window) {
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  // Being visible is not enough: the GdkWindow can exist before the server maps it, and only then
  // is the WITHDRAWN bit cleared.
  return gdkWindow != nullptr && gtk_widget_get_visible(window) &&
         (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_WITHDRAWN) == 0;
}

bool showAndWaitMapped(GtkWidget* window) {
  gtk_widget_show_all(window);
  return waitUntil([window] { return isMapped(window); });
}

namespace {
// Walks depth first, testing each widget before its children. gtk_container_forall also visits
// internal children, such as a dialog's action area, which gtk_container_foreach skips.
void collect(GtkWidget* widget, const std::function<bool(GtkWidget*)>& test, std::vector<GtkWidget*>& found) {
  if (test(widget)) found.push_back(widget);
  if (!GTK_IS_CONTAINER(widget)) return;
  // The C callback cannot capture anything, so the test and the result list are handed over
  // through a Walk on this frame, which lives as long as the forall call.
  struct Walk {
    const std::function<bool(GtkWidget*)>* test;
    std::vector<GtkWidget*>* found;
  } walk{&test, &found};
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* w = static_cast<Walk*>(data);
        collect(child, *w->test, *w->found);
      },
      &walk);
}
}  // namespace

std::vector<GtkWidget*> findWidgets(GtkWidget* root, const std::function<bool(GtkWidget*)>& test) {
  std::vector<GtkWidget*> found;
  collect(root, test, found);
  return found;
}

bool hasStyleClass(GtkWidget* widget, const char* name) {
  return gtk_style_context_has_class(gtk_widget_get_style_context(widget), name);
}

bool xdotoolAvailable() {
  gchar* path = g_find_program_in_path("xdotool");
  g_free(path);
  // Only whether the pointer was null is used after the free; it is not dereferenced.
  return path != nullptr;
}

bool xdotool(const std::vector<std::string>& arguments) {
  // argv[0] is the program name, looked up in PATH through G_SPAWN_SEARCH_PATH; the argument
  // strings are borrowed from arguments, which outlive the synchronous spawn.
  std::vector<gchar*> argv{const_cast<gchar*>("xdotool")};
  for (const auto& argument : arguments) argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  GError* error = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                    &status, &error)) {
    g_printerr("xdotool: %s\n", error->message);
    g_error_free(error);
    return false;
  }
  // A run that started but exited nonzero, or was killed, counts as a failure too.
  if (!g_spawn_check_wait_status(status, nullptr)) {
    g_printerr("xdotool failed:");
    for (const auto& argument : arguments) g_printerr(" %s", argument.c_str());
    g_printerr("\n");
    return false;
  }
  return true;
}

namespace {
std::string xid(GtkWidget* widget) {
  GdkWindow* toplevel = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  return std::to_string(gdk_x11_window_get_xid(toplevel));
}
}  // namespace

void clickWidget(GtkWidget* widget) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // Allocations are relative to the widget's GdkWindow; walk up to the
  // toplevel's, whose X window xdotool positions against.
  double x = allocation.x + allocation.width / 2.0;
  double y = allocation.y + allocation.height / 2.0;
  GdkWindow* toplevel = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  // Adds each window's offset in its parent until the toplevel's window is reached; for a widget
  // drawn straight in the toplevel's window the loop does not run at all.
  for (GdkWindow* window = gtk_widget_get_window(widget); window != toplevel;
       window = gdk_window_get_parent(window)) {
    gdk_window_coords_to_parent(window, x, y, &x, &y);
  }
  // --sync waits until the pointer has arrived before button 1 is clicked; the result is not
  // returned to the caller, and a failure is only printed.
  xdotool({"mousemove", "--sync", "--window", xid(widget), std::to_string(int(x)), std::to_string(int(y)),
              "click", "1"});
}

void pressKey(GtkWidget* window, const char* key) {
  // Real key events go to the focused window, so focus it first.
  xdotool({"windowfocus", "--sync", xid(window), "key", key});
}

}  // namespace vantelo::test
