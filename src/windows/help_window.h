#pragma once
#include "app/window_description.h"

namespace vantelo::windows {

// The help text in a read-only box.
const app::WindowDescription& helpWindow();

// The six lines shown, CR LF between them.
extern const char kHelpText[];

}  // namespace vantelo::windows
