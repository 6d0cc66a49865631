/*
 * Builds the control that a description entry's kind stands for. std::visit calls the one lambda
 * that matches the kind's type C: settings alone, or settings plus a sink that forwards the
 * control's events to the route. A kind that matches neither concept has no overload and fails to
 * compile.
 */
#include "app/make_control.h"

#include <concepts>

namespace vantelo::app {

namespace {

template <class... Builders>
struct Overloaded : Builders... {
  using Builders::operator()...;
};

// RaisesNone excludes every type RaisesEvents accepts, so exactly one lambda can apply to each
// kind.
template <class C>
concept RaisesEvents = std::constructible_from<C, const typename C::Settings&, controls::EventSink<OwnEvents<C>>>;

template <class C>
concept RaisesNone = !RaisesEvents<C> && std::constructible_from<C, const typename C::Settings&>;

}  // namespace

std::unique_ptr<controls::Control> makeControl(const ControlEntry& entry, EventRoute route) {
  using Made = std::unique_ptr<controls::Control>;
  return std::visit(Overloaded{
                        []<class C>(const Kind<C>& kind) -> Made
                          requires RaisesNone<C>
                        { return std::make_unique<C>(kind.settings);
}
, [&route]<class C>(const Kind<C>& kind) -> Made requires RaisesEvents<C> {
  // The sink holds its own copy of the route, so it stays valid after makeControl returns.
  controls::EventSink<OwnEvents<C>> sink = [route](auto event, const auto& args) { return route(event, args); };
  return std::make_unique<C>(kind.settings, std::move(sink));
}
,
}  // namespace vantelo::app
,
                    entry.kind);
}

}  // namespace vantelo::app
