/*
 * Intersects the view and seen rectangles and gives the overlap in page coordinates.
 */
#include "windows/framed_page_region.h"

#include <algorithm>

namespace vantelo::windows {

controls::PageRegion framedPageRegion(const ClientRect& view, const ClientRect& seen) {
  const int left = std::max(view.left, seen.left);
  const int top = std::max(view.top, seen.top);
  const int right = std::min(view.left + view.width, seen.left + seen.width);
  const int bottom = std::min(view.top + view.height, seen.top + seen.height);
  // Example: view {-115, 32, 1075, 824} and seen {0, 56, 800, 500} give {115, 24, 800, 500};
  // rectangles that do not meet give zero width or height.
  return {left - view.left, top - view.top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace vantelo::windows
