#pragma once
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantelo::controls {

// Raw input events every control shares; positive numbers are per kind.
enum InputEvent : int {
  kLeftButtonDown = -1,
  kLeftButtonUp = -2,
  kLeftDoubleClick = -3,
  kRightButtonDown = -4,
  kRightButtonUp = -5,
  kMouseMove = -6,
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

// A control raises its numbered events through this; the shell routes them.
using EventSink = std::function<DispatchResult(int event, const EventArgs& args)>;

}  // namespace vantelo::controls
