#pragma once
#include <cstddef>

// Pictures the program carries, embedded at build time.
extern const unsigned char image_strip_a_data[];
extern const std::size_t image_strip_a_size;
extern const unsigned char image_strip_b_data[];
extern const std::size_t image_strip_b_size;
