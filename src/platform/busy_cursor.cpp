#include "platform/busy_cursor.h"

#include <X11/extensions/XInput2.h>
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace vantelo::platform {
namespace {

GdkCursor* newBusyCursor(GdkDisplay* display) {
  for (const char* name : {"wait", "progress"}) {
    if (GdkCursor* cursor = gdk_cursor_new_from_name(display, name)) return cursor;
  }
  return gdk_cursor_new_for_display(display, GDK_WATCH);
}

// GDK passes a window's cursor to the X server only for the window it last
// saw the pointer in, and only while it handles pointer events; a blocked
// thread handles none. So each toplevel's X cursor is set here directly, for
// the pointer device GDK sets cursors for. The X libraries come with GDK's
// X11 backend and are looked up, not linked.
struct XCursorCalls {
  Status (*xiDefine)(Display*, int, Window, Cursor);
  Status (*xiUndefine)(Display*, int, Window);
  int (*define)(Display*, Window, Cursor);
  int (*undefine)(Display*, Window);
};

const XCursorCalls& xCursorCalls() {
  static const XCursorCalls calls{
      reinterpret_cast<decltype(XCursorCalls::xiDefine)>(dlsym(RTLD_DEFAULT, "XIDefineCursor")),
      reinterpret_cast<decltype(XCursorCalls::xiUndefine)>(dlsym(RTLD_DEFAULT, "XIUndefineCursor")),
      reinterpret_cast<decltype(XCursorCalls::define)>(dlsym(RTLD_DEFAULT, "XDefineCursor")),
      reinterpret_cast<decltype(XCursorCalls::undefine)>(dlsym(RTLD_DEFAULT, "XUndefineCursor"))};
  return calls;
}

void setServerCursor(GdkWindow* toplevel, GdkCursor* cursor) {
  GdkDisplay* display = gdk_window_get_display(toplevel);
  if (!GDK_IS_X11_DISPLAY(display) || gdk_window_is_destroyed(toplevel)) return;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  const Window xwindow = GDK_WINDOW_XID(toplevel);
  const Cursor xcursor = cursor != nullptr ? gdk_x11_cursor_get_xcursor(cursor) : None;
  const XCursorCalls& x = xCursorCalls();

  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  if (pointer != nullptr && GDK_IS_X11_DEVICE_XI2(pointer)) {
    const int device = gdk_x11_device_get_id(pointer);
    if (xcursor != None && x.xiDefine != nullptr) x.xiDefine(xdisplay, device, xwindow, xcursor);
    if (xcursor == None && x.xiUndefine != nullptr) x.xiUndefine(xdisplay, device, xwindow);
  } else {
    if (xcursor != None && x.define != nullptr) x.define(xdisplay, xwindow, xcursor);
    if (xcursor == None && x.undefine != nullptr) x.undefine(xdisplay, xwindow);
  }
}

}  // namespace

BusyCursorScope::BusyCursorScope() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;

  GdkCursor* busy = newBusyCursor(display);
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data));
    if (window == nullptr || gdk_window_is_destroyed(window)) continue;
    cover(window, busy, true);
    setServerCursor(window, busy);
  }
  g_list_free(toplevels);
  g_object_unref(busy);
  gdk_display_flush(display);
}

// Child windows without a cursor of their own show their parent's; those
// with one (text fields, the web view) would show theirs again as soon as
// GDK handles a pointer event, so they get the busy cursor too.
void BusyCursorScope::cover(GdkWindow* window, GdkCursor* busy, bool toplevel) {
  if (gdk_window_is_destroyed(window)) return;
  GdkCursor* own = gdk_window_get_cursor(window);
  if (toplevel || own != nullptr) {
    saved_.push_back({GDK_WINDOW(g_object_ref(window)), own ? GDK_CURSOR(g_object_ref(own)) : nullptr, toplevel});
    gdk_window_set_cursor(window, busy);
  }
  GList* children = gdk_window_get_children(window);
  for (GList* child = children; child != nullptr; child = child->next) {
    cover(GDK_WINDOW(child->data), busy, false);
  }
  g_list_free(children);
}

BusyCursorScope::~BusyCursorScope() {
  // The server side first; GDK's own update afterwards picks, for the window
  // under the pointer, the cursor of the part actually under it.
  for (const SavedCursor& saved : saved_) {
    if (saved.toplevel) setServerCursor(saved.window, saved.cursor);
  }
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (!gdk_window_is_destroyed(it->window)) gdk_window_set_cursor(it->window, it->cursor);
    if (it->cursor != nullptr) g_object_unref(it->cursor);
    g_object_unref(it->window);
  }
  if (GdkDisplay* display = gdk_display_get_default(); display != nullptr && !saved_.empty()) {
    gdk_display_flush(display);
  }
}

}  // namespace vantelo::platform
