/*
 * Maps skin numbers onto embedded data through a table built from the same number list as the
 * declarations.
 */
#include "skin/skin_resources.h"

#include <cstddef>

#include "skin_count.h"

// Embedded at build time, one pair per skin file skinNN.she.
#define VANTELO_DECLARE_SKIN(n)                         \
  extern const unsigned char vantelo_skin_##n##_data[]; \
  extern const std::size_t vantelo_skin_##n##_size;
VANTELO_SKIN_NUMBERS(VANTELO_DECLARE_SKIN)

namespace vantelo::skin {

namespace {

struct StoredSkin {
  const unsigned char* data;
  // A pointer: an extern size's address is a constant expression, its value is not.
  const std::size_t* size;
};

#define VANTELO_SKIN_ENTRY(n) {vantelo_skin_##n##_data, &vantelo_skin_##n##_size},
constexpr StoredSkin kStoredSkins[] = {VANTELO_SKIN_NUMBERS(VANTELO_SKIN_ENTRY)};
static_assert(std::size(kStoredSkins) == kLastSkin - kFirstSkin + 1);

}  // namespace

std::span<const unsigned char> skinResource(int number) {
  if (number < kFirstSkin || number > kLastSkin) return {};
  // kFirstSkin is entry 0; the static_assert ties the table's length to the range.
  const StoredSkin& skin = kStoredSkins[number - kFirstSkin];
  return {skin.data, *skin.size};
}

}  // namespace vantelo::skin
