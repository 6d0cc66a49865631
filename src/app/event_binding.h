#pragma once
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/control_event.h"

namespace vantelo::app {

// A handler returns nothing or one value; only an explicit false refuses.
using Handler = std::function<std::optional<bool>(const controls::EventArgs&)>;

// One event of any kind: the enum it belongs to and its value, so that the
// first event of one kind never answers for the first event of another.
class EventKey {
 public:
  template <class Event>
  requires std::is_enum_v<Event> EventKey(Event event) : kind_(&kKindTag<Event>), value_(static_cast<int>(event)) {}
  bool operator==(const EventKey&) const = default;

 private:
  template <class Event>
  static constexpr char kKindTag = 0;
  const void* kind_;
  int value_;
};

// A handler bound to one event. Accepted lists the event enums the bound
// control or window raises; naming an event of any other kind fails to
// compile here rather than never firing.
template <class... Accepted>
struct Binding {
  template <class Event>
  Binding(Event raised, Handler bound) : event(raised), handler(std::move(bound)) {
    static_assert((std::is_same_v<Event, Accepted> || ...),
                  "binds an event that this kind of control or window never raises");
  }
  EventKey event;
  Handler handler;
};

template <class... Accepted>
using Bindings = std::vector<Binding<Accepted...>>;

template <class... Accepted>
const Handler* findHandler(const Bindings<Accepted...>& bindings, EventKey event) {
  for (const auto& binding : bindings) {
    if (binding.event == event && binding.handler) return &binding.handler;
  }
  return nullptr;
}

}  // namespace vantelo::app
