#pragma once
#include <gdk/gdk.h>

#include <vector>

namespace vantelo::platform {

// Shows the busy cursor over every window of the program while the thread is
// blocked (a download, say) and puts each window's own cursor back when the
// scope ends. The cursor reaches the X server at once and for every window,
// not only the one under the pointer, since no main loop runs to pass it on
// while the thread blocks.
class BusyCursorScope {
 public:
  BusyCursorScope();
  ~BusyCursorScope();
  BusyCursorScope(const BusyCursorScope&) = delete;
  BusyCursorScope& operator=(const BusyCursorScope&) = delete;

 private:
  struct SavedCursor {
    GdkWindow* window;  // referenced
    GdkCursor* cursor;  // referenced; null when the window inherited its parent's
    bool toplevel;
  };
  void cover(GdkWindow* window, GdkCursor* busy, bool always);

  std::vector<SavedCursor> saved_;
};

}  // namespace vantelo::platform
