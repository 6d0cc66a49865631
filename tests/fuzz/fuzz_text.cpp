// Downloaded bytes to text, and the comparison of two texts.
// Input: one flag character ('0'..'3': bit 0 = first text absent, bit 1 =
// second absent), then the first text, a LF, the second text. The whole
// input is also taken as a downloaded block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "update/text.h"

namespace {

using vantelo::update::Text;

// The C string a text stands for: absent reads as empty, and an embedded
// NUL ends it. strcmp compares as unsigned char.
int reference(const Text& a, const Text& b) {
  const int r = std::strcmp(a ? a->c_str() : "", b ? b->c_str() : "");
  return (r > 0) - (r < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace u = vantelo::update;
  const u::ByteBlock block(data, data + size);
  const Text text = u::bytesToText(block);
  if (!text) {
    FUZZ_CHECK(size == 0 || data[0] == 0);
  } else {
    FUZZ_CHECK(!text->empty() && text->size() <= size);
    FUZZ_CHECK(text->find('\0') == std::string::npos);
    FUZZ_CHECK(std::memcmp(text->data(), data, text->size()) == 0);
    FUZZ_CHECK(text->size() == size || data[text->size()] == 0);
  }

  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\n');
  Text a(std::string(rest.substr(0, split)));
  Text b(split == std::string_view::npos ? std::string() : std::string(rest.substr(split + 1)));
  if (data[0] & 1) a.reset();
  if (data[0] & 2) b.reset();

  const int ab = u::compareText(a, b);
  FUZZ_CHECK(ab == -1 || ab == 0 || ab == 1);
  FUZZ_CHECK(ab == -u::compareText(b, a));
  FUZZ_CHECK(ab == reference(a, b));
  FUZZ_CHECK(u::compareText(a, a) == 0);
  FUZZ_CHECK(u::compareText(text, text) == 0);
  FUZZ_CHECK(u::compareText(text, a) == reference(text, a));
  return 0;
}
