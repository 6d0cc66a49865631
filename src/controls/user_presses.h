#pragma once
#include <functional>

#include "controls/hand_over_rule.h"

typedef struct _GtkWidget GtkWidget;

namespace vantelo::controls {

// The user's presses in one widget (a page view), as HandOverRule counts
// them, on the monotonic clock. freshPress is called for each fresh press
// (never for a key's repeats).
class UserPresses {
 public:
  UserPresses(GtkWidget* widget, std::function<void()> freshPress);
  ~UserPresses();
  UserPresses(const UserPresses&) = delete;
  UserPresses& operator=(const UserPresses&) = delete;

  // A press the widget itself never sees: the user chose an item of its menu.
  void pressed() { rule_.pressed(); }

  bool mayHandOver();
  void handedOver();

 private:
  struct Signals;
  GtkWidget* widget_;
  std::function<void()> freshPress_;
  HandOverRule rule_;
};

}  // namespace vantelo::controls
