#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vantelo::platform {

// The XDG base-directory variables hold absolute paths only; a relative one
// is invalid and is to be ignored. Left in place, GLib and every library
// after it would take it relative to the current directory, which is the
// executable's: cookies, caches and settings would land next to it.

// What a base-directory variable keeps of its value: a single directory
// (XDG_DATA_HOME and the like) only when absolute; a list (XDG_DATA_DIRS,
// XDG_CONFIG_DIRS) its absolute entries. Nothing left: none, so the
// variable goes and its default applies.
std::optional<std::string> validXdgValue(std::string_view name, std::string_view value);

// Applies validXdgValue to the process's environment. Call first thing,
// before any library has read the variables or a thread has started.
void ignoreRelativeXdgDirectories();

}  // namespace vantelo::platform
