#include "platform/open_web_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantelo::platform {
namespace {

struct AddressCase {
  std::string address;
  std::optional<std::string> handedOver;
};

// Reports each case by its address alone, so a failing parameter is shown as readable text.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.address); }

class AddressForDesktop : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressForDesktop, DecidesWhatTheDesktopIsGiven) {
  EXPECT_EQ(addressForDesktop(GetParam().address), GetParam().handedOver) << GetParam().address;
}

// A named nullopt, so the expected column of the refused cases reads at a glance.
const std::optional<std::string> kRefused = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    WebAddressesPassUnchanged, AddressForDesktop,
    ::testing::Values(
        AddressCase{"http://127.0.0.1:18080/uploads/soft/安装Vantelo软件.rar",
                    "http://127.0.0.1:18080/uploads/soft/安装Vantelo软件.rar"},
        AddressCase{"https://x.example/?a=1&b=2", "https://x.example/?a=1&b=2"},
        AddressCase{"http://movies.example/%E5%AE%89 a", "http://movies.example/%E5%AE%89 a"},
        // xdg-open looks handlers up by the scheme's exact text.
        AddressCase{"HTTPS://X.Example/Path", "https://X.Example/Path"}));

INSTANTIATE_TEST_SUITE_P(
    BareHostsBecomeHttp, AddressForDesktop,
    ::testing::Values(AddressCase{"tv.example.org", "http://tv.example.org"},
                      AddressCase{"127.0.0.1:8080", "http://127.0.0.1:8080"},
                      AddressCase{"localhost:8080", "http://localhost:8080"},
                      AddressCase{"localhost", "http://localhost"},
                      AddressCase{"tv.example.org/uploads/zhibo.html", "http://tv.example.org/uploads/zhibo.html"}));

// Refused: schemes other than http and https, text starting with '-', bare paths, a port above
// 65535, http with no host, an embedded LF, user info and spaces. The NUL case is built with an
// explicit length of 19, so the NUL and the "y" after it stay in the string.
INSTANTIATE_TEST_SUITE_P(
    OthersAreRefused, AddressForDesktop,
    ::testing::Values(AddressCase{"", kRefused}, AddressCase{"file:///etc/passwd", kRefused},
                      AddressCase{"javascript:alert(1)", kRefused}, AddressCase{"foo:bar", kRefused},
                      AddressCase{"mailto:a@example.org", kRefused}, AddressCase{"-x", kRefused},
                      AddressCase{"--help", kRefused}, AddressCase{"/etc/passwd", kRefused},
                      AddressCase{"tv.example.org:99999", kRefused}, AddressCase{"-host.example", kRefused},
                      AddressCase{"http:", kRefused}, AddressCase{"http://", kRefused},
                      AddressCase{"http:/x.example", kRefused}, AddressCase{"http:///etc/passwd", kRefused},
                      AddressCase{"http://x.example/\nline", kRefused},
                      AddressCase{std::string("http://x.example/\0y", 19), kRefused},
                      AddressCase{"user@host.example", kRefused}, AddressCase{"a b.example", kRefused}));

}  // namespace
}  // namespace vantelo::platform
