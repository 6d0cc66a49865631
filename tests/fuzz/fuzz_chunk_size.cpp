// The read size chosen from a Content-Length value, against the C library's
// own reading of the same text (strtoll, which a value of up to 31 bytes
// reaches as a C string).
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "update/chunk_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace u = vantelo::update;
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const std::size_t chunk = u::chunkSizeFor(value);

  FUZZ_CHECK(chunk == u::kDefaultChunkSize || (chunk >= 2 && chunk <= u::kMaxChunkSize));
  if (size >= u::kContentLengthBufferSize) {
    FUZZ_CHECK(chunk == u::kDefaultChunkSize);
    return 0;
  }
  char buffer[u::kContentLengthBufferSize] = {};
  std::memcpy(buffer, data, size);
  const long long announced = std::strtoll(buffer, nullptr, 10);
  std::size_t expected = u::kDefaultChunkSize;
  if (announced > 0) {
    expected = announced >= static_cast<long long>(u::kMaxChunkSize)
                   ? u::kMaxChunkSize
                   : static_cast<std::size_t>(announced) + 1;
  }
  FUZZ_CHECK(chunk == expected);
  return 0;
}
