/*
 * Records what each variable held before the program first overrode it, so the process can put it
 * back later and spawned user programs get an environment rebuilt from those records.
 */
#include "platform/own_environment.h"

#include <map>
#include <optional>
#include <string>

namespace vantelo::platform {
namespace {

// Written before threads start, read later on the UI thread only.
std::map<std::string, std::optional<std::string>>& startValues() {
  static std::map<std::string, std::optional<std::string>> values;
  return values;
}

}  // namespace

void setOwnVariable(const char* name, const char* value) {
  const char* before = g_getenv(name);
  // try_emplace keeps the first record, so a second override of the same name leaves the start
  // value in place.
  startValues().try_emplace(name, before != nullptr ? std::optional<std::string>(before) : std::nullopt);
  g_setenv(name, value, TRUE);
}

void restoreStartValue(const char* name) {
  const auto found = startValues().find(name);
  if (found == startValues().end()) return;
  if (found->second) {
    g_setenv(name, found->second->c_str(), TRUE);
  } else {
    g_unsetenv(name);
  }
}

gchar** environmentForUserPrograms() {
  gchar** environment = g_get_environ();
  // g_environ_setenv and g_environ_unsetenv may reallocate the array, hence the reassignment.
  for (const auto& [name, value] : startValues()) {
    environment = value ? g_environ_setenv(environment, name.c_str(), value->c_str(), TRUE)
                        : g_environ_unsetenv(environment, name.c_str());
  }
  return environment;
}

}  // namespace vantelo::platform
