#pragma once
#include "update/text.h"

namespace vantelo::update {

// One blocking HTTP/1.0 GET of a whole resource (http or https address, user
// name, password, port and query allowed; a fragment is never sent). Returns
// the body of the final response whatever its status, the bytes received so
// far when the body breaks off, and the empty block on any other failure.
// Never throws. Bounded in time and size by the defaults of fetch_limits.h.
ByteBlock fetchHttpResource(const Text& address);

}  // namespace vantelo::update
