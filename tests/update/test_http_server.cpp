/*
 * Runs the Python test peer as a child process and learns the ports it chose. The constructor can
 * make a self-signed certificate in a fresh temp directory, then forks the script with its stdin
 * and stdout on pipes. It reads the child's stdout until a READY line or a deadline and parses the
 * PORT and TLSPORT values. The write end of the child's stdin is kept, so the destructor can close
 * it to make the peer exit, then reap it and remove the certificate directory.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace vantelo::update::testing {

namespace {

// Bounds the wait for READY; past it the ports stay 0 and running() is false.
constexpr auto kStartDeadline = std::chrono::seconds(30);

bool makeCertificate(const std::string& dir) {
  const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                              " -keyout '" + dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

TestHttpServer::TestHttpServer(bool withTls) : withTls_(withTls) {
  std::string certArgs[4];
  if (withTls) {
    char dirTemplate[] = "/tmp/vantelo-update-tls-XXXXXX";
    // Each setup failure returns with port_ still 0, so running() reports false instead of the
    // constructor throwing.
    if (!mkdtemp(dirTemplate)) return;
    certDir_ = dirTemplate;
    if (!makeCertificate(certDir_)) return;
    certArgs[0] = "--tls-cert";
    certArgs[1] = certDir_ + "/cert.pem";
    certArgs[2] = "--tls-key";
    certArgs[3] = certDir_ + "/key.pem";
  }

  int input[2], output[2];
  if (pipe(input) != 0) return;
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(input[0]);
    close(input[1]);
    close(output[0]);
    close(output[1]);
    // Without TLS the third entry is null, which ends the argument list right after the script
    // path, so the empty certArgs are never passed.
    const char* argv[] = {"/usr/bin/python3", VANTELO_TEST_HTTP_SERVER,
                          withTls ? certArgs[0].c_str() : nullptr, certArgs[1].c_str(),
                          certArgs[2].c_str(), certArgs[3].c_str(), nullptr};
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  // The parent drops the ends it does not use, so once the child exits, read() below returns 0
  // instead of blocking.
  close(input[0]);
  close(output[1]);
  // Kept even when fork failed, so the destructor still closes it.
  toChild_ = input[1];
  if (pid_ < 0) {
    close(output[0]);
    return;
  }

  // Read "PORT n", maybe "TLSPORT n", then "READY", within the deadline.
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (seen.find("READY\n") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{output[0], POLLIN, 0};
    // A timeout (0) or an error stops the wait, as does end of file below.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  close(output[0]);
  if (seen.find("READY\n") == std::string::npos) return;
  std::istringstream lines(seen);
  std::string word;
  int value = 0;
  // Scans whitespace-separated words; for example "PORT 41234\nREADY\n" sets port_ to 41234 and
  // leaves tlsPort_ at 0.
  while (lines >> word) {
    if (word == "PORT" && lines >> value) port_ = value;
    if (word == "TLSPORT" && lines >> value) tlsPort_ = value;
  }
}

TestHttpServer::~TestHttpServer() {
  if (toChild_ >= 0) close(toChild_);  // the peer exits when its input ends
  if (pid_ > 0) {
    int status = 0;
    // Give it a bounded while to go, then make sure it is gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // WNOHANG makes waitpid return 0 while the child is still running.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      // Poll on no descriptors serves as a 10 ms sleep between checks.
      pollfd none{-1, 0, 0};
      poll(&none, 0, 10);
    }
  }
  if (!certDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(certDir_, ignored);
  }
}

std::string TestHttpServer::url(const std::string& pathAndMore) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndMore;
}

// Binds a loopback socket to port 0 so the kernel picks a free port, reads that port back with
// getsockname, then closes the socket so nothing listens on it.
int unusedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

}  // namespace vantelo::update::testing

namespace vantelo::update::testing {

// Both lower- and upper-case spellings are removed, since either may be set.
void clearProxyEnvironment() {
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                           "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"})
    unsetenv(name);
}

}  // namespace vantelo::update::testing
