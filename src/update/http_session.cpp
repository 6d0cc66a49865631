/*
 * Opens libcurl's global state and one easy handle on first demand, and keeps both in a
 * function-local static until static destruction cleans them up, handle first.
 */
#include "update/http_session.h"

namespace vantelo::update {

namespace {

struct Session {
  bool libraryReady = false;
  CURL* handle = nullptr;
  int opens = 0;

  ~Session() {
    if (handle) curl_easy_cleanup(handle);
    if (libraryReady) curl_global_cleanup();
  }
};

Session& session() {
  static Session instance;
  return instance;
}

}  // namespace

CURL* httpSession() {
  Session& s = session();
  if (s.handle) return s.handle;
  if (!s.libraryReady) {
    // On failure nothing is marked ready, so a later call retries the global init.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    s.libraryReady = true;
  }
  s.handle = curl_easy_init();
  if (s.handle) ++s.opens;
  return s.handle;
}

int httpSessionOpenCount() { return session().opens; }

}  // namespace vantelo::update
