/*
 * Checks that a variable the program sets for itself reaches programs started for the user with
 * the value it had at start, or is left out if it had none. setOwnVariable changes the process
 * environment but keeps the first start value it saw. environmentForUserPrograms builds a copy,
 * which the caller frees with g_strfreev, putting back start values and passing everything else
 * through. restoreStartValue returns the process itself to that value.
 */
#include "platform/own_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace vantelo::platform {
namespace {

// Gives nullopt only when the name is absent, so an empty value stays distinct from an unset one.
std::optional<std::string> inEnvironment(gchar** environment, const char* name) {
  const gchar* value = g_environ_getenv(environment, name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> inProcess(const char* name) {
  const char* value = g_getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

struct StartCase {
  const char* name;  // one variable per case: the first set records the start value
  std::optional<std::string> atStart;
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.name; }

class OwnVariable : public testing::TestWithParam<StartCase> {};

TEST_P(OwnVariable, ProgramsStartedForTheUserGetTheStartValue) {
  const StartCase& start = GetParam();
  if (start.atStart) {
    g_setenv(start.name, start.atStart->c_str(), TRUE);
  } else {
    g_unsetenv(start.name);
  }

  setOwnVariable(start.name, "own");
  setOwnVariable(start.name, "own again");  // a second set keeps what was there at start
  EXPECT_EQ(inProcess(start.name), "own again");
  gchar** environment = environmentForUserPrograms();
  EXPECT_EQ(inEnvironment(environment, start.name), start.atStart);
  EXPECT_EQ(inEnvironment(environment, "PATH"), inProcess("PATH"));  // the rest as it is
  g_strfreev(environment);

  restoreStartValue(start.name);
  EXPECT_EQ(inProcess(start.name), start.atStart);
}

// Test names drop the 13-character VANTELO_TEST_ prefix, so VANTELO_TEST_UNSET_AT_START is shown
// as UNSET_AT_START.
INSTANTIATE_TEST_SUITE_P(Starts, OwnVariable,
                         testing::Values(StartCase{"VANTELO_TEST_UNSET_AT_START", std::nullopt},
                                         StartCase{"VANTELO_TEST_SET_BY_USER", "user's"},
                                         StartCase{"VANTELO_TEST_EMPTY_AT_START", ""}),
                         [](const auto& info) { return std::string(info.param.name).substr(13); });

TEST(OwnEnvironment, VariablesTheProgramNeverSetPassUnchanged) {
  g_setenv("VANTELO_TEST_USERS_OWN", "kept", TRUE);
  restoreStartValue("VANTELO_TEST_USERS_OWN");  // never set as the program's own: left alone
  gchar** environment = environmentForUserPrograms();
  EXPECT_EQ(inEnvironment(environment, "VANTELO_TEST_USERS_OWN"), "kept");
  g_strfreev(environment);
}

}  // namespace
}  // namespace vantelo::platform
