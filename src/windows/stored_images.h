#pragma once
#include "app/stored_file.h"

// Pictures the program carries, embedded at build time.
VANTELO_STORED_FILE(image_strip_a);
VANTELO_STORED_FILE(image_strip_b);
VANTELO_STORED_FILE(schedule_icon_48);
VANTELO_STORED_FILE(schedule_icon_32);
VANTELO_STORED_FILE(schedule_icon_16);
