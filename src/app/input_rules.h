#pragma once

namespace vantelo::app {

// Applies the program's keyboard and mouse rules to every input event before
// GTK dispatches it: disabled windows take no input, moveFreely drags, Tab
// walks the Tab stops, Esc closes, raw input events reach their handlers.
void installInputRules();

}  // namespace vantelo::app
