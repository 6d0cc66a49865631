#pragma once
#include <cairomm/surface.h>
#include <cstddef>

namespace vantelo::controls {

// Decodes a baseline JPEG held in memory with libjpeg. A corrupt image gives
// a null surface rather than ending the process (libjpeg's default on error).
Cairo::RefPtr<Cairo::ImageSurface> decodeJpeg(const unsigned char* data, std::size_t size);

}  // namespace vantelo::controls
