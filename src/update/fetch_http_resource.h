#pragma once
#include "update/text.h"

namespace vantelo::update {

// What one fetch brought back.
struct FetchResult {
  // The server answered: a final response with a 2xx status arrived whole
  // (or up to the fetch's size limit). False for every transport failure (no
  // network, refused, dropped, timed out, a refused redirect) and for any
  // other status, whose page is then no answer to the question asked.
  bool answered = false;
  // The body of the final response whatever its status, the bytes received
  // so far when the body breaks off, empty when nothing arrived.
  ByteBlock body;
};

// One blocking HTTP/1.0 GET of a whole resource (http or https address, user
// name, password, port and query allowed; a fragment is never sent). Never
// throws. Bounded in time and size by the defaults of fetch_limits.h.
FetchResult fetchHttpResource(const Text& address);

}  // namespace vantelo::update
