#pragma once
#include <curl/curl.h>

namespace vantelo::update {

// The process's one HTTP session: a libcurl easy handle, opened by the first
// fetch that needs it and kept until the process ends. Returns nullptr when
// it cannot be opened; the next call tries again.
CURL* httpSession();

// How many times a session has been opened in this process (tests check
// that fetches share one).
int httpSessionOpenCount();

}  // namespace vantelo::update
