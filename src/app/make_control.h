#pragma once
#include <memory>

#include "app/window_description.h"
#include "controls/control.h"

namespace vantelo::app {

// Builds the control a description entry stands for; null when it cannot be.
std::unique_ptr<controls::Control> makeControl(const ControlEntry& entry, controls::EventSink sink);

}  // namespace vantelo::app
