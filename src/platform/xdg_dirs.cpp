/*
 * Strips relative paths from the XDG base-directory variables: validXdgValue decides what a value
 * keeps, and ignoreRelativeXdgDirectories writes that back into the environment for each known
 * variable.
 */
#include "platform/xdg_dirs.h"

#include <glib.h>

#include <array>

namespace vantelo::platform {

namespace {

constexpr std::array<const char*, 5> kSingleDirectories = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                                           "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
constexpr std::array<const char*, 2> kDirectoryLists = {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};

bool isList(std::string_view name) {
  for (const char* list : kDirectoryLists) {
    if (name == list) return true;
  }
  return false;
}

bool absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace

std::optional<std::string> validXdgValue(std::string_view name, std::string_view value) {
  // A single directory is all or nothing: "rel/dir" or "" gives none.
  if (!isList(name)) return absolute(value) ? std::optional<std::string>(value) : std::nullopt;
  std::string kept;
  // Splits on every colon, dropping empty and relative entries: "/a::rel:/b" keeps "/a:/b".
  while (true) {
    const std::size_t colon = value.find(':');
    const std::string_view entry = value.substr(0, colon);
    if (absolute(entry)) {
      if (!kept.empty()) kept += ':';
      kept += entry;
    }
    if (colon == std::string_view::npos) break;
    value.remove_prefix(colon + 1);
  }
  // A list with no absolute entry at all is dropped like a bad single value.
  return kept.empty() ? std::nullopt : std::optional<std::string>(kept);
}

void ignoreRelativeXdgDirectories() {
  auto apply = [](const char* name) {
    const char* value = g_getenv(name);
    if (value == nullptr) return;
    const std::optional<std::string> valid = validXdgValue(name, value);
    if (!valid) {
      g_unsetenv(name);
    } else if (*valid != value) {
      g_setenv(name, valid->c_str(), TRUE);
    }
  };
  for (const char* name : kSingleDirectories) apply(name);
  for (const char* name : kDirectoryLists) apply(name);
}

}  // namespace vantelo::platform
