#pragma once

namespace vantelo::platform {

// The frame every window and message box is drawn with: a fixed border and
// a compact title bar, so that a window's outer size is exact and its client
// area follows.
inline constexpr int kFrameBorder = 3;
inline constexpr int kTitleBarHeight = 23;

inline constexpr int clientWidth(int outerWidth) { return outerWidth - 2 * kFrameBorder; }
inline constexpr int clientHeight(int outerHeight) { return outerHeight - 2 * kFrameBorder - kTitleBarHeight; }

}  // namespace vantelo::platform
