#pragma once
#include <chrono>
#include <optional>

namespace vantelo::controls {

// Whether a page's next script dialog may be shown. The boxes are modal: a
// page that asks again as soon as the last box is answered keeps one on the
// screen for ever, and its window can never be closed. A dialog asked for
// less than kBackToBack after the last box was answered follows it back to
// back; the kRunLimit-th such dialog in a row, and every later one, is
// answered unseen until the view commits a new page. The run goes on across
// pages, so a page that reloads itself at once gets no fresh run of boxes.
// A press of the user's in the page ends a run: the dialogs after it answer
// the user, who sets their pace.
//
// Times come from the caller, on any monotonic clock.
class DialogFloodGuard {
 public:
  using Time = std::chrono::microseconds;

  // A looping script asks again a few milliseconds after the answer. A page
  // that waits longer than this between boxes leaves the user time to press
  // Esc or the close button.
  static constexpr Time kBackToBack = std::chrono::seconds(1);
  // Up to three boxes in a row still show: a page may well warn, confirm
  // and report one after another.
  static constexpr int kRunLimit = 3;

  // A dialog is asked for: true when it may be shown, false when it is to be
  // answered as a dismissed one would be.
  bool mayShow(Time now);

  // The shown dialog was answered (a dialog handed to the engine's own
  // handling counts as answered when handed over).
  void answered(Time now);

  // The user pressed a button or a key in the page.
  void userActed() { lastAnswer_.reset(); }

  // A new page was committed in the view: its dialogs show again unless
  // they carry the last run on.
  void pageCommitted() { silenced_ = false; }

 private:
  std::optional<Time> lastAnswer_;
  int run_ = 0;  // dialogs in a row that followed the last answer back to back
  bool silenced_ = false;
};

}  // namespace vantelo::controls
