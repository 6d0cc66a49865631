#include "skin/skin_resources.h"

#include <cstddef>

// Generated at build time, one pair per skin file skinNN.she.
#define VANTELO_SKIN_BLOCKS(X)                                                              \
  X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(10) X(11) X(12) X(13) X(14) X(15) \
  X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) \
  X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38)

#define VANTELO_DECLARE_SKIN(n)                        \
  extern const unsigned char vantelo_skin_##n##_data[]; \
  extern const std::size_t vantelo_skin_##n##_size;
VANTELO_SKIN_BLOCKS(VANTELO_DECLARE_SKIN)

namespace vantelo::skin {

namespace {

struct StoredSkin {
  const unsigned char* data;
  const std::size_t* size;
};

#define VANTELO_SKIN_ENTRY(n) {vantelo_skin_##n##_data, &vantelo_skin_##n##_size},
constexpr StoredSkin kStoredSkins[] = {VANTELO_SKIN_BLOCKS(VANTELO_SKIN_ENTRY)};
static_assert(std::size(kStoredSkins) == kLastSkin - kFirstSkin + 1);

}  // namespace

std::span<const unsigned char> skinResource(int number) {
  if (number < kFirstSkin || number > kLastSkin) return {};
  const StoredSkin& skin = kStoredSkins[number - kFirstSkin];
  return {skin.data, *skin.size};
}

}  // namespace vantelo::skin
