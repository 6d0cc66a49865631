/*
 * Decodes an in-memory JPEG with libjpeg into a Cairo RGB24 surface, one scanline at a time. A
 * fatal libjpeg error longjmps back to a point that destroys the decompressor and returns a null
 * surface, and libjpeg's messages are silenced.
 */
#include "controls/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace vantelo::controls {
namespace {

// base must stay first, so that the jpeg_error_mgr pointer libjpeg hands back can be cast to the
// whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

void onJpegError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  // libjpeg expects error_exit never to return; control resumes at the setjmp in decodeJpeg.
  std::longjmp(manager->escape, 1);
}

void ignoreJpegMessage(j_common_ptr) {}

}  // namespace

Cairo::RefPtr<Cairo::ImageSurface> decodeJpeg(const unsigned char* data, std::size_t size) {
  if (data == nullptr || size == 0) return {};
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onJpegError;
  errors.base.output_message = ignoreJpegMessage;
  // Locals touched after setjmp must not live in registers.
  Cairo::RefPtr<Cairo::ImageSurface> volatile_guard;
  // Reached a second time, with a nonzero value, when any libjpeg call below fails.
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Asks for three bytes per pixel, which the packing loop assumes.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);

  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  unsigned char* pixels = surface->get_data();
  const int stride = surface->get_stride();
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Packs R, G and B into Cairo's native 32-bit word; bytes 0x12 0x34 0x56 give 0xff123456.
      out[x] = 0xff000000u | (uint32_t{row[x * 3]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3 + 2];
    }
  }
  surface->mark_dirty();
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return surface;
}

}  // namespace vantelo::controls
