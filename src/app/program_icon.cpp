#include "app/program_icon.h"

extern const unsigned char program_icon_48_data[];
extern const std::size_t program_icon_48_size;
extern const unsigned char program_icon_32_data[];
extern const std::size_t program_icon_32_size;
extern const unsigned char program_icon_16_data[];
extern const std::size_t program_icon_16_size;

namespace vantelo::app {

const std::vector<IconImage>& programIcon() {
  static const std::vector<IconImage> icon = {
      {program_icon_48_data, program_icon_48_size},
      {program_icon_32_data, program_icon_32_size},
      {program_icon_16_data, program_icon_16_size},
  };
  return icon;
}

}  // namespace vantelo::app
