#pragma once
#include "test_http_server.h"

namespace vantelo::update::testing {

// One plain-HTTP peer per test process, started by the first test that asks.
inline const TestHttpServer& sharedServer() {
  static const TestHttpServer server;
  return server;
}

}  // namespace vantelo::update::testing
