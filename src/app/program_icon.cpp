/*
 * Supplies window icons. It holds the program's three stored PNG images, and iconsFor decodes a
 * description's own images, or the program's when it has none, into pixbufs for the frame.
 */
#include "app/program_icon.h"

#include <gdkmm/pixbufloader.h>

#include "app/stored_file.h"

VANTELO_STORED_FILE(program_icon_48);
VANTELO_STORED_FILE(program_icon_32);
VANTELO_STORED_FILE(program_icon_16);

namespace vantelo::app {

const std::vector<IconImage>& programIcon() {
  // A function-local static, built once on the first call.
  static const std::vector<IconImage> icon = {
      {program_icon_48_data, program_icon_48_size},
      {program_icon_32_data, program_icon_32_size},
      {program_icon_16_data, program_icon_16_size},
  };
  return icon;
}

std::vector<Glib::RefPtr<Gdk::Pixbuf>> iconsFor(const WindowDescription& description) {
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
  for (const IconImage& image : description.icon.empty() ? programIcon() : description.icon) {
    // Each image gets its own PNG loader. A Glib::Error from write or close drops only that image,
    // so the result can be shorter or even empty.
    try {
      auto loader = Gdk::PixbufLoader::create("png");
      loader->write(image.data, image.size);
      loader->close();
      icons.push_back(loader->get_pixbuf());
    } catch (const Glib::Error&) {
    }
  }
  return icons;
}

}  // namespace vantelo::app
