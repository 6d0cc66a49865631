#pragma once
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantelo::controls {

// Raw input events: the shell raises them over a control of any kind. Each
// kind's own events are an enum class of its own (Control::Event).
enum class InputEvent {
  kLeftButtonDown,
  kLeftButtonUp,
  kLeftDoubleClick,
  kRightButtonDown,
  kRightButtonUp,
  kMouseMove,
};

using EventArg = std::variant<int, bool, std::string>;
using EventArgs = std::vector<EventArg>;

// What the dispatcher hands back: whether a handler ran, and whether it
// returned a value (handlers return nothing or one value).
struct DispatchResult {
  bool delivered = false;
  bool hasResult = false;
  bool result = false;

  // Only an explicit false refuses what an event announces.
  bool refused() const { return delivered && hasResult && !result; }
};

// A control raises its kind's events through this; the shell routes them.
template <class Event>
using EventSink = std::function<DispatchResult(Event event, const EventArgs& args)>;

}  // namespace vantelo::controls
