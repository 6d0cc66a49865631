#pragma once
#include <gtkmm/widget.h>

#include <functional>

namespace vantelo::controls {

// What the shell needs from every control it places. The hooks say how a
// kind differs from the plain case, so the shell never asks which kind it
// holds.
class Control {
 public:
  virtual ~Control() = default;
  virtual Gtk::Widget& widget() = 0;
  // The widget whose GdkWindow must be restacked (may differ from widget()).
  virtual Gtk::Widget& stackingWidget() { return widget(); }
  virtual bool canTakeFocus() const { return false; }
  // Keys the control keeps for itself before the window's key rules run.
  virtual bool claimsEscape() const { return false; }

  // Holds other controls: places one in the control's own coordinates.
  // False where the control holds none.
  virtual bool placeChild(Gtk::Widget&, int /*left*/, int /*top*/, int /*width*/, int /*height*/) { return false; }

  // Paints completely only into a native X window; the controls beside it
  // then need native windows too, or they could not cover it.
  virtual bool needsNativeWindows() const { return false; }
  // Its first paint may come long after it is shown; until then its window
  // is filled white rather than left showing what was on the screen.
  virtual bool paintsLate() const { return false; }

  // A press on it starts moving a window that moves freely.
  virtual bool isDragHandle() const { return false; }

  // Takes the whole screen when its content asks (true) and gives it back
  // (false); the handler makes the window follow.
  using FullScreenHandler = std::function<void(bool on)>;
  virtual void setFullScreenHandler(FullScreenHandler) {}
  virtual bool isFullScreen() const { return false; }
  virtual void leaveFullScreen() {}

  // Takes a leave event's position for a last move inside itself; the shell
  // reports the pointer as having left it entirely instead.
  virtual bool wantsLeaveReportedOutside() const { return false; }

  // Its window is gone. The object itself lives on until no handler runs
  // (one of the same click may still be on the stack, in a modal wait), but
  // whatever it does that goes on without being seen (a page's scripts,
  // sound and requests) stops now, and it raises no more events.
  virtual void discard() {}
};

// A kind of control is built from its own Settings; the shell reads the type
// from here to build a kind from a window's description.
template <class KindSettings>
class ControlWith : public Control {
 public:
  using Settings = KindSettings;
};

}  // namespace vantelo::controls
