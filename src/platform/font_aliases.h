#pragma once

namespace vantelo::platform {

// The program's texts ask for the Windows faces "新宋体"/"NSimSun" (fixed
// pitch), "宋体"/"SimSun" and "Verdana". This maps them, deliberately and
// with strong binding, onto faces installed here: Noto Sans Mono CJK SC,
// Noto Serif CJK SC and DejaVu Sans. Call it once at start, before anything
// is drawn; later calls do nothing. Returns false when fontconfig refused
// the rules (the program then draws with whatever fontconfig picks).
bool installFontAliases();

}  // namespace vantelo::platform
