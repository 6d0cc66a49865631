// libFuzzer target for the .SHE reader. Beyond "never crashes", checks that
// whatever the reader accepts, the writer reproduces byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "she_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace se = vantelo::skinengine;
    se::SkinContent content;
    if (se::parseSkin(data, size, &content) != se::ParseStatus::ok) return 0;
    const auto again = se::encodeSkin(content.name, content.stylesheet);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    return 0;
}
