/*
 * Finds the handler bound to an event, either on the window itself (an empty control name) or on
 * the named control. It runs the handler with the shell's handlerDepth counter raised for the
 * duration, and reports whether a handler ran, whether it returned a value, and that value.
 */
#include "app/shell.h"
#include "app/window_actions.h"

namespace vantelo::app {

namespace {

const Handler* boundHandler(const WindowDescription& description, const std::string& control, EventKey event) {
  if (control.empty()) return findHandler(description.on, event);
  for (const ControlEntry& entry : description.controls) {
    if (entry.name == control) {
      // Each kind in the variant carries its own bindings list `on`. Only the first control with a
      // matching name is searched.
      return std::visit([&](const auto& kind) { return findHandler(kind.on, event); }, entry.kind);
    }
  }
  return nullptr;
}

}  // namespace

controls::DispatchResult dispatchEvent(const WindowDescription& description, const std::string& control, EventKey event,
                                       const controls::EventArgs& args) {
  const Handler* handler = boundHandler(description, control, event);
  if (handler == nullptr) return {};
  // While a handler runs, the windows it may close keep their objects.
  int& depth = shell().loop().handlerDepth;
  ++depth;
  std::optional<bool> value;
  // The counter is lowered before rethrowing, so an exception cannot leave handlerDepth raised.
  try {
    value = (*handler)(args);
  } catch (...) {
    --depth;
    throw;
  }
  --depth;
  // A handler returning nullopt gives {true, false, false}. No handler gives the default result.
  return {true, value.has_value(), value.value_or(false)};
}

}  // namespace vantelo::app
