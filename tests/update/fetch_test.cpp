#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "shared_server.h"
#include "update/fetch_http_resource.h"
#include "update/http_session.h"

namespace vantelo::update {
namespace {

using testing::clearProxyEnvironment;
using testing::sharedServer;
using testing::unusedPort;

std::string asString(const ByteBlock& block) { return std::string(block.begin(), block.end()); }
std::string asString(const FetchResult& result) { return asString(result.body); }

// "{http}" stands for the local peer's base address, "{closed}" for the base
// address of a local port nobody listens on.
std::string expand(std::string pattern) {
  const auto replace = [&pattern](const std::string& key, const std::string& value) {
    for (auto at = pattern.find(key); at != std::string::npos; at = pattern.find(key))
      pattern.replace(at, key.size(), value);
  };
  replace("{http}", sharedServer().url(""));
  replace("{closed}", "http://127.0.0.1:" + std::to_string(unusedPort()));
  return pattern;
}

class FetchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProxyEnvironment();
    ASSERT_TRUE(sharedServer().running()) << "test HTTP peer did not start";
  }
};

struct FetchCase {
  const char* name;
  Text address;       // pattern, see expand()
  std::string body;   // expected result
  bool bodyIsPrefix;  // for echoed requests, whose Host line varies
  bool answered;      // a whole 2xx response came back
};

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class FetchTable : public FetchFixture, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchTable, GivesBodyOfFinalResponse) {
  const FetchCase& c = GetParam();
  const Text address = c.address ? Text(expand(*c.address)) : std::nullopt;
  const FetchResult fetched = fetchHttpResource(address);
  const std::string result = asString(fetched);
  if (c.bodyIsPrefix)
    EXPECT_EQ(result.substr(0, c.body.size()), c.body) << "whole result: " << result;
  else
    EXPECT_EQ(result, c.body);
  EXPECT_EQ(fetched.answered, c.answered);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Table, FetchTable,
    ::testing::Values(
        FetchCase{"Version", "{http}/version", "1.0", false, true},
        FetchCase{"VersionWithCrLf", "{http}/crlf", "1.0\r\n", false, true},
        FetchCase{"NulThenMoreBytes", "{http}/nul", "1.0\0junk"s, false, true},
        FetchCase{"EmptyBody", "{http}/empty", "", false, true},
        FetchCase{"NoContentLength", "{http}/nolength", "1.0 without length", false, true},
        FetchCase{"LengthLargerThanBody", "{http}/overlong", "1.0", false, false},
        // The bytes as they came: a body compressed unasked is not decoded,
        // so it never passes for the version it hides.
        FetchCase{"CompressedBodyKeptAsSent", "{http}/gzip",
                  "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x33\xd4\x33\x00\x00\x35\x6f\x36\xf7\x03\x00\x00\x00"s,
                  false, true},
        // Any status but 2xx is no answer, whatever page comes with it.
        FetchCase{"NotFoundPageIsContent", "{http}/missing",
                  "<html><body>404 Not Found</body></html>", false, false},
        FetchCase{"ServerErrorSayingVersion", "{http}/status?code=500", "1.0", false, false},
        FetchCase{"RedirectWithoutTarget", "{http}/status?code=301", "1.0", false, false},
        FetchCase{"OtherSuccessStatus", "{http}/status?code=203", "1.0", false, true},
        FetchCase{"BodyBreaksOffKeepsPart", "{http}/breakoff", "partial-", false, false},
        FetchCase{"RedirectFollowed", "{http}/redirect", "1.0", false, true},
        // libcurl drops the body of a response it means to follow, so a
        // redirect it then refuses leaves nothing.
        FetchCase{"RedirectToFileRefused", "{http}/redirect-file", "", false, false},
        FetchCase{"RedirectToFtpRefused", "{http}/redirect-ftp", "", false, false},
        FetchCase{"EndlessRedirectsGiveUp", "{http}/loop", "", false, false},
        FetchCase{"RefusedConnection", "{closed}/version", "", false, false},
        FetchCase{"UnresolvableHost", "http://no-such-host.invalid/version", "", false, false},
        FetchCase{"FileSchemeRefused", "file:///etc/passwd", "", false, false},
        FetchCase{"NotAnAddress", "not an address", "", false, false},
        FetchCase{"EmptyAddress", "", "", false, false},
        FetchCase{"AbsentAddress", std::nullopt, "", false, false},
        FetchCase{"FragmentNotSent", "{http}/echo#part", "GET /echo HTTP/1.0\r\n", true, true},
        FetchCase{"QueryKeptFragmentDropped", "{http}/echo?a=1&b=x%20y#part#more",
                  "GET /echo?a=1&b=x%20y HTTP/1.0\r\n", true, true},
        // Escapes already in the address go out unchanged; bytes outside
        // ASCII, which a request line may not carry raw, go out escaped once.
        FetchCase{"EscapesKeptAsGiven", "{http}/echo/%E5%AE%89.rar",
                  "GET /echo/%E5%AE%89.rar HTTP/1.0\r\n", true, true},
        FetchCase{"RawHighBytesEscaped", "{http}/echo/\xe5\xae\x89.rar",
                  "GET /echo/%e5%ae%89.rar HTTP/1.0\r\n", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The request head as the peer received it, one entry per line.
struct EchoedRequest {
  std::string requestLine;
  std::vector<std::string> headers;
  std::string afterHead;

  explicit EchoedRequest(const std::string& raw) {
    const auto headEnd = raw.find("\r\n\r\n");
    const std::string head = raw.substr(0, headEnd);
    afterHead = headEnd == std::string::npos ? raw : raw.substr(headEnd + 4);
    std::size_t start = 0;
    for (std::size_t end; (end = head.find("\r\n", start)) != std::string::npos; start = end + 2)
      (requestLine.empty() ? requestLine : headers.emplace_back()) = head.substr(start, end - start);
    (requestLine.empty() ? requestLine : headers.emplace_back()) = head.substr(start);
  }

  bool has(const std::string& line) const {
    return std::find(headers.begin(), headers.end(), line) != headers.end();
  }
  bool hasName(std::string name) const {
    const auto lower = [](std::string s) {
      for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return s;
    };
    name = lower(name) + ":";
    return std::any_of(headers.begin(), headers.end(),
                       [&](const std::string& h) { return lower(h).rfind(name, 0) == 0; });
  }
};

TEST_F(FetchFixture, SendsPlainHttp10GetWithBrowserHeadersAndNoBody) {
  const EchoedRequest request(asString(fetchHttpResource(sharedServer().url("/echo"))));
  EXPECT_EQ(request.requestLine, "GET /echo HTTP/1.0");
  EXPECT_TRUE(request.has("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"));
  EXPECT_TRUE(request.has("Accept: */*"));
  EXPECT_TRUE(request.has("Pragma: no-cache"));
  EXPECT_TRUE(request.has("Cache-Control: no-cache"));
  // Nothing compressed is asked for, and nothing frames a body.
  EXPECT_FALSE(request.hasName("Accept-Encoding"));
  EXPECT_FALSE(request.hasName("Content-Length"));
  EXPECT_FALSE(request.hasName("Transfer-Encoding"));
  EXPECT_EQ(request.afterHead, "");
}

TEST_F(FetchFixture, SendsUserAndPasswordFromAddress) {
  const std::string address =
      "http://vantelo:s3cret@127.0.0.1:" + std::to_string(sharedServer().port()) + "/echo";
  const EchoedRequest request(asString(fetchHttpResource(address)));
  EXPECT_EQ(request.requestLine, "GET /echo HTTP/1.0");
  EXPECT_TRUE(request.has("Authorization: Basic dmFudGVsbzpzM2NyZXQ="));  // vantelo:s3cret
}

TEST_F(FetchFixture, TwoFetchesShareOneSession) {
  EXPECT_EQ(asString(fetchHttpResource(sharedServer().url("/version"))), "1.0");
  EXPECT_EQ(asString(fetchHttpResource(sharedServer().url("/crlf"))), "1.0\r\n");
  EXPECT_EQ(httpSessionOpenCount(), 1);
}

TEST_F(FetchFixture, HonoursProxyEnvironment) {
  // The peer answers proxy requests by echoing them.
  setenv("http_proxy", sharedServer().url("").c_str(), 1);
  const EchoedRequest proxied(asString(fetchHttpResource("http://publisher.invalid/uploads/x.txt")));
  EXPECT_EQ(proxied.requestLine, "GET http://publisher.invalid/uploads/x.txt HTTP/1.0");

  // A host on the bypass list is reached directly, and .invalid never resolves.
  setenv("no_proxy", "publisher.invalid", 1);
  EXPECT_TRUE(fetchHttpResource("http://publisher.invalid/uploads/x.txt").body.empty());
  clearProxyEnvironment();
}

class TlsFetch : public ::testing::Test {
 protected:
  void SetUp() override { clearProxyEnvironment(); }
};

TEST_F(TlsFetch, HttpsSpeaksTlsAndRefusesUntrustedCertificate) {
  const testing::TestHttpServer server(/*withTls=*/true);
  if (!server.running()) GTEST_SKIP() << "no TLS peer (openssl missing?)";
  const std::string address = "https://127.0.0.1:" + std::to_string(server.tlsPort()) + "/version";
  EXPECT_TRUE(fetchHttpResource(address).body.empty());
  // The peer saw a TLS handshake that the client broke off: https was
  // attempted, and the self-signed certificate was not accepted. The peer
  // notes it on its own thread, so look until it shows up.
  std::string log;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (log.find("tls-handshake") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    log = asString(fetchHttpResource(server.url("/log")));
  EXPECT_NE(log.find("tls-handshake-failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("tls-handshake-done"), std::string::npos) << log;
}

}  // namespace
}  // namespace vantelo::update
