#include "skin/skin_engine_image.h"

#include <cstddef>

// Generated at build time from the skin library target itself.
extern const unsigned char vantelo_skin_engine_image_data[];
extern const std::size_t vantelo_skin_engine_image_size;

namespace vantelo::skin {

std::span<const unsigned char> skinEngineImage() {
  return {vantelo_skin_engine_image_data, vantelo_skin_engine_image_size};
}

}  // namespace vantelo::skin
