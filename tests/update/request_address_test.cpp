/*
 * Table-driven check of requestAddress. Each case pairs an input address with either its expected
 * split into scheme, host, port, path, query and rebuilt url, or no result when the address must
 * be refused. The test first compares presence and then every field, and each generated test takes
 * the row's name so a failure names the row that broke.
 */
#include "update/request_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace vantelo::update {
namespace {

struct AddressCase {
  const char* name;
  std::string address;
  std::optional<RequestAddress> request;
};

// Lets gtest print a row by its name instead of dumping its bytes when a case fails.
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class RequestAddressTable : public ::testing::TestWithParam<AddressCase> {};

TEST_P(RequestAddressTable, SplitsWhatTheFetchRequests) {
  const auto request = requestAddress(GetParam().address);
  // ASSERT rather than EXPECT, because if presence differs, dereferencing either side below would
  // be invalid; the address is streamed so the failing input shows.
  ASSERT_EQ(request.has_value(), GetParam().request.has_value()) << GetParam().address;
  // Refused on both sides, so there is nothing more to compare.
  if (!request) return;
  const RequestAddress& want = *GetParam().request;
  EXPECT_EQ(request->scheme, want.scheme);
  EXPECT_EQ(request->host, want.host);
  EXPECT_EQ(request->port, want.port);
  EXPECT_EQ(request->path, want.path);
  EXPECT_EQ(request->query, want.query);
  EXPECT_EQ(request->url, want.url);
}

// A named empty value, so refused rows read as such in the table.
const std::optional<RequestAddress> kRefused = std::nullopt;

// Rules the rows pin: the fragment is dropped but the query is kept, and an empty query ("")
// differs from none (nullopt); the scheme is lowered while the host keeps its case; percent
// escapes stay as given; a missing path becomes "/" in both path and url; an absent port is an
// empty string; file and ftp schemes, a missing host, port 99999, text with no scheme and the
// empty string are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestAddressTable,
    ::testing::Values(
        AddressCase{"VersionFile", "http://127.0.0.1:18080/uploads/version.txt",
                    RequestAddress{"http", "127.0.0.1", "18080", "/uploads/version.txt", std::nullopt,
                                   "http://127.0.0.1:18080/uploads/version.txt"}},
        AddressCase{"FragmentDroppedQueryKept", "https://x.example/echo?a=1&b=x%20y#part#more",
                    RequestAddress{"https", "x.example", "", "/echo", "a=1&b=x%20y",
                                   "https://x.example/echo?a=1&b=x%20y"}},
        AddressCase{"SchemeLoweredHostKept", "HTTP://Tv.Example.org/a",
                    RequestAddress{"http", "Tv.Example.org", "", "/a", std::nullopt, "http://Tv.Example.org/a"}},
        AddressCase{"EscapesKeptAsGiven", "http://h/%E5%AE%89.rar",
                    RequestAddress{"http", "h", "", "/%E5%AE%89.rar", std::nullopt, "http://h/%E5%AE%89.rar"}},
        AddressCase{"EmptyQueryIsAQuery", "http://h/?#",
                    RequestAddress{"http", "h", "", "/", "", "http://h/"}},
        AddressCase{"NoPathMeansRoot", "http://h:8080",
                    RequestAddress{"http", "h", "8080", "/", std::nullopt, "http://h:8080/"}},
        AddressCase{"EscapedNumericHostSettled", "http:/%35",
                    RequestAddress{"http", "0.0.0.5", "", "/", std::nullopt, "http://0.0.0.5/"}},
        AddressCase{"FileRefused", "file:///etc/passwd", kRefused},
        AddressCase{"FtpRefused", "ftp://h/", kRefused},
        AddressCase{"NoHost", "http://", kRefused},
        AddressCase{"PortOutOfRange", "http://h:99999/", kRefused},
        AddressCase{"NotAnAddress", "not an address", kRefused},
        AddressCase{"Empty", "", kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantelo::update
