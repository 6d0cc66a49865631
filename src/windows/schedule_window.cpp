/*
 * Describes the TV schedule window as a static table built on first call: three overlay labels
 * acting as click shields, a page view placed partly outside the client area, and icons in three
 * sizes. The page view's failure wording gets the page region that the whole client area shows.
 */
#include "windows/schedule_window.h"

#include "platform/frame_metrics.h"
#include "windows/framed_page_region.h"
#include "windows/site.h"
#include "windows/stored_images.h"

namespace vantelo::windows {

// Window descriptions are tables laid out by hand: a control's name, role
// and place share a line, as a reader scans them.
// clang-format off

namespace {

using app::ControlEntry;
using app::Kind;

// Shields share role and kind; only name and rectangle vary.
ControlEntry shield(const char* name, ClientRect at) {
  return {.name = name, .role = "click shield", .left = at.left, .top = at.top, .width = at.width,
          .height = at.height, .kind = Kind<controls::OverlayLabel>{}};
}

// The view starts 44 pixels left of and 258 above the client origin, so the failure region starts
// at page point (44, 258) and is bounded by the view's far edges at client x 1052 and y 886.
constexpr ClientRect kScheduleView = {-44, -258, 1096, 1144};
constexpr int kWidth = 964, kHeight = 771;

controls::PageViewSettings schedulePage() {
  const ClientRect seen = {0, 0, platform::clientWidth(kWidth), platform::clientHeight(kHeight)};
  return {.url = site::kScheduleAddress, .failureWording = {framedPageRegion(kScheduleView, seen), "节目表服务器"}};
}

}  // namespace

const app::WindowDescription& scheduleWindow() {
  static const app::WindowDescription description{
      .caption = "电视节目表",
      .width = kWidth,
      .height = kHeight,
      .icon = {{schedule_icon_48_data, schedule_icon_48_size},
               {schedule_icon_32_data, schedule_icon_32_size},
               {schedule_icon_16_data, schedule_icon_16_size}},
      .controls =
          {
              shield("透明标签3", {208, 64, 736, 864}),
              shield("透明标签1", {144, 0, 48, 32}),
              shield("透明标签2", {856, 0, 96, 24}),
              {.name = "超文本浏览框1", .role = "schedule page", .left = kScheduleView.left, .top = kScheduleView.top,
               .width = kScheduleView.width, .height = kScheduleView.height, .tabStop = true,
               .kind = app::Kind<controls::PageView>{.settings = schedulePage()}},
          },
  };
  return description;
}

// clang-format on

}  // namespace vantelo::windows
