/*
 * Checks which values validXdgValue keeps for XDG base-directory variables. A single-directory
 * variable is kept whole, colons included, only if it is an absolute path. A *_DIRS list keeps
 * just its absolute entries, and when none remain the result is nullopt, so the default applies.
 */
#include "platform/xdg_dirs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantelo::platform {
namespace {

struct XdgCase {
  std::string name;
  std::string value;
  std::optional<std::string> kept;  // none: the variable goes, its default applies
};

// The value is printed quoted so that an empty value stays visible in failure output.
void PrintTo(const XdgCase& c, std::ostream* os) { *os << c.name << "=" << ::testing::PrintToString(c.value); }

class XdgValues : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgValues, KeepOnlyAbsolutePaths) {
  EXPECT_EQ(validXdgValue(GetParam().name, GetParam().value), GetParam().kept);
}

const std::optional<std::string> kIgnored = std::nullopt;

// Of the colon-separated entries of "/usr/share::./x:", only "/usr/share" is absolute, so it alone
// is kept; ":" holds no absolute entry at all, so nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgValues,
    ::testing::Values(
        XdgCase{"XDG_DATA_HOME", "/home/ann/.local/share", "/home/ann/.local/share"},
        XdgCase{"XDG_DATA_HOME", "data", kIgnored},
        XdgCase{"XDG_CACHE_HOME", "./cache", kIgnored},
        XdgCase{"XDG_CACHE_HOME", "../cache", kIgnored},
        XdgCase{"XDG_CONFIG_HOME", "~/.config", kIgnored},  // no shell expands it
        XdgCase{"XDG_STATE_HOME", "", kIgnored},
        XdgCase{"XDG_RUNTIME_DIR", "run/user/1000", kIgnored},
        XdgCase{"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
        // A single directory is never split: a colon is part of its name.
        XdgCase{"XDG_DATA_HOME", "/srv/a:b", "/srv/a:b"},
        XdgCase{"XDG_DATA_HOME", "a:/srv/b", kIgnored},
        XdgCase{"XDG_DATA_DIRS", "/usr/local/share:/usr/share", "/usr/local/share:/usr/share"},
        XdgCase{"XDG_DATA_DIRS", "share:/usr/share", "/usr/share"},
        XdgCase{"XDG_DATA_DIRS", "/usr/share::./x:", "/usr/share"},
        XdgCase{"XDG_CONFIG_DIRS", "etc/xdg", kIgnored},
        XdgCase{"XDG_CONFIG_DIRS", ":", kIgnored},
        XdgCase{"XDG_CONFIG_DIRS", "/etc/xdg", "/etc/xdg"}));

}  // namespace
}  // namespace vantelo::platform
