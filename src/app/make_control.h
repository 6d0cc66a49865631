#pragma once
#include <functional>
#include <memory>

#include "app/window_description.h"
#include "controls/control.h"

namespace vantelo::app {

// Where a control's events go: the shell's dispatch for that control.
using EventRoute = std::function<controls::DispatchResult(EventKey event, const controls::EventArgs& args)>;

// Builds the control a description entry stands for. A kind in ControlKind
// that cannot be built from its settings fails to compile here.
std::unique_ptr<controls::Control> makeControl(const ControlEntry& entry, EventRoute route);

}  // namespace vantelo::app
