#pragma once
#include <optional>
#include <string>

namespace vantelo::app {

// The two program-wide texts: absent at start, set by the update check,
// released by exitCleanup.
struct ProgramValues {
  std::optional<std::string> currentVersion;
  std::optional<std::string> fetchedVersion;
};

ProgramValues& programValues();

// The exit routine: releases both texts. Not run after a fatal error.
void exitCleanup();

}  // namespace vantelo::app
