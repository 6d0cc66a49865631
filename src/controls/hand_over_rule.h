#pragma once
#include <chrono>
#include <optional>
#include <set>

namespace vantelo::controls {

// When a page may start the user's browser: only in answer to a press of the
// user's, once per press, and never sooner than kMinGap after the last
// start. A key held down repeats its key-down many times a second (a page
// that opened a window on each one started a browser for most of them), so
// a key counts once until it is released. A key released while the view had
// not the focus never reports its release there: losing the focus forgets
// every held key.
//
// Times come from the caller, on any monotonic clock.
class HandOverRule {
 public:
  using Time = std::chrono::microseconds;

  // Browsers started closer together than this are never what one user meant.
  static constexpr Time kMinGap = std::chrono::seconds(1);

  // A key went down: true when it is a fresh press, false for its repeats.
  bool keyDown(unsigned keycode);
  void keyUp(unsigned keycode) { heldKeys_.erase(keycode); }
  void focusLost() { heldKeys_.clear(); }

  // A mouse button went down, or the user chose an item of the program's own
  // (a menu's): always a fresh press.
  void pressed() { unanswered_ = true; }

  // The page asks for the browser now: true when a press waits for its answer
  // and the last start lies kMinGap behind. A press that comes too soon is
  // dropped, not kept: the page's later requests in the same gesture (a
  // timer, a held key) would otherwise start the browser long after the
  // press, when the user no longer expects it.
  bool mayHandOver(Time now);

  // The browser was started for the waiting press.
  void handedOver(Time now);

 private:
  std::set<unsigned> heldKeys_;
  bool unanswered_ = false;
  std::optional<Time> lastHandOver_;
};

}  // namespace vantelo::controls
