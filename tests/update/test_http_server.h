#pragma once
#include <string>
#include <sys/types.h>

namespace vantelo::update::testing {

// The Python peer of http_test_server.py, run as a child process for the
// life of this object. Ports are free ones the peer picked on 127.0.0.1.
class TestHttpServer {
 public:
  // With withTls the peer also serves TLS with a fresh self-signed
  // certificate (needs the openssl command).
  explicit TestHttpServer(bool withTls = false);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool running() const { return port_ > 0 && (!withTls_ || tlsPort_ > 0); }
  int port() const { return port_; }
  int tlsPort() const { return tlsPort_; }
  // "http://127.0.0.1:<port>" followed by pathAndMore.
  std::string url(const std::string& pathAndMore) const;

 private:
  bool withTls_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int port_ = 0;
  int tlsPort_ = 0;
  std::string certDir_;
};

// A 127.0.0.1 port on which nothing listens (just released by us).
int unusedPort();

// No proxy from the environment of whoever runs the tests may step in
// between the fetch and the local peer, unless a test sets one itself.
void clearProxyEnvironment();

}  // namespace vantelo::update::testing
