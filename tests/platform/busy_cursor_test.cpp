#include "platform/busy_cursor.h"

// gtest before the X11 headers, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

#include <memory>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "gtk_test_support.h"

namespace vantelo::platform {
namespace {

// Looks at the cursor the X server shows, over a connection of its own: what
// GTK has only buffered on its connection is not visible here.
class ServerCursor {
 public:
  ServerCursor() : display_(XOpenDisplay(nullptr)) {}
  ~ServerCursor() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool usable() const {
    int event, error;
    return display_ != nullptr && XFixesQueryExtension(display_, &event, &error);
  }
  // The window manager may still move a new window after mapping it, so the
  // pointer is put back until it stays inside the window.
  bool movePointerInto(GtkWidget* window, int x, int y) {
    const Window target = gdk_x11_window_get_xid(gtk_widget_get_window(window));
    return waitFor([&] {
      XWarpPointer(display_, None, target, 0, 0, 0, 0, x, y);
      XSync(display_, False);
      return windowUnderPointer() == target;
    });
  }
  Window windowUnderPointer() {
    Window root, child, window = DefaultRootWindow(display_);
    int rootX, rootY, x, y;
    unsigned int mask;
    while (XQueryPointer(display_, window, &root, &child, &rootX, &rootY, &x, &y, &mask) && child != None) {
      window = child;
    }
    return window;
  }
  // Polls the server alone, without running GTK's main loop.
  bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Identifies the cursor image currently shown.
  unsigned long serial() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    unsigned long result = image->cursor_serial;
    XFree(image);
    return result;
  }

 private:
  Display* display_;
};

class BusyCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkOnDisplay()) GTEST_SKIP() << "needs an X display (DISPLAY)";
    if (!server_.usable()) GTEST_SKIP() << "needs the XFIXES extension";
  }
  GtkWidget* mappedWindow(int x, GtkWidget* content = nullptr) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window), x, 0);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 150);
    if (content != nullptr) gtk_container_add(GTK_CONTAINER(window), content);
    EXPECT_TRUE(test::showAndWaitMapped(window));
    return window;
  }
  ServerCursor server_;
};

// Three places with three different cursors: a window with none of its own,
// a window with its own, and a text field's inner window (as the web view has
// one) inside a window.
TEST_F(BusyCursorTest, ShowsEverywhereAtOnceAndRestoresEachOwnCursor) {
  GtkWidget* plain = mappedWindow(0);
  GtkWidget* withCursor = mappedWindow(250);
  GtkWidget* entry = gtk_entry_new();
  GtkWidget* withEntry = mappedWindow(500, entry);
  GdkCursor* hand = gdk_cursor_new_from_name(gdk_display_get_default(), "pointer");
  ASSERT_NE(hand, nullptr);
  gdk_window_set_cursor(gtk_widget_get_window(withCursor), hand);
  gdk_display_sync(gdk_display_get_default());

  int entryX = 0, entryY = 0;
  gtk_widget_translate_coordinates(entry, withEntry, gtk_widget_get_allocated_width(entry) / 2,
                                   gtk_widget_get_allocated_height(entry) / 2, &entryX, &entryY);
  struct Place {
    GtkWidget* window;
    int x, y;
    unsigned long before = 0, busy = 0;
  };
  std::vector<Place> places{{plain, 50, 50}, {withCursor, 50, 50}, {withEntry, entryX, entryY}};
  // Before: the program is idle and GTK, handling the pointer's arrival,
  // shows each place's own cursor.
  ASSERT_TRUE(server_.movePointerInto(plain, 50, 50));
  places[0].before = server_.serial();
  for (Place& place : {std::ref(places[1]), std::ref(places[2])}) {
    ASSERT_TRUE(server_.movePointerInto(place.window, place.x, place.y));
    ASSERT_TRUE(test::waitUntil([&] { return server_.serial() != places[0].before; }));
    place.before = server_.serial();
  }

  {
    BusyCursorScope busy;
    // No main loop runs here, as while a download blocks the thread; the
    // server only has to catch up with what was sent.
    for (Place& place : places) {
      ASSERT_TRUE(server_.movePointerInto(place.window, place.x, place.y));
      EXPECT_TRUE(server_.waitFor([&] { return server_.serial() != place.before; }));
      place.busy = server_.serial();
    }
  }
  for (const Place& place : places) EXPECT_EQ(place.busy, places[0].busy);

  // The windows' own cursors are back at once too. A child window's cursor
  // (the text field's) returns once GTK handles the pointer again.
  for (const Place& place : {places[0], places[1]}) {
    ASSERT_TRUE(server_.movePointerInto(place.window, place.x, place.y));
    EXPECT_TRUE(server_.waitFor([&] { return server_.serial() == place.before; }));
  }
  ASSERT_TRUE(server_.movePointerInto(places[2].window, places[2].x, places[2].y));
  EXPECT_TRUE(test::waitUntil([&] { return server_.serial() == places[2].before; }));
  EXPECT_EQ(gdk_window_get_cursor(gtk_widget_get_window(withCursor)), hand);
  EXPECT_EQ(gdk_window_get_cursor(gtk_widget_get_window(plain)), nullptr);

  g_object_unref(hand);
  for (const Place& place : places) gtk_widget_destroy(place.window);
}

// A window destroyed while the scope is open is simply skipped at the end.
TEST_F(BusyCursorTest, WindowDestroyedDuringTheScopeIsSkipped) {
  GtkWidget* window = mappedWindow(0);
  {
    BusyCursorScope busy;
    gtk_widget_destroy(window);
  }
  SUCCEED();
}

}  // namespace
}  // namespace vantelo::platform
