#pragma once
#include <cstddef>

// Pictures the program carries, embedded at build time.
extern const unsigned char image_strip_a_data[];
extern const std::size_t image_strip_a_size;
extern const unsigned char image_strip_b_data[];
extern const std::size_t image_strip_b_size;
extern const unsigned char schedule_icon_48_data[];
extern const std::size_t schedule_icon_48_size;
extern const unsigned char schedule_icon_32_data[];
extern const std::size_t schedule_icon_32_size;
extern const unsigned char schedule_icon_16_data[];
extern const std::size_t schedule_icon_16_size;
