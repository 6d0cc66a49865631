#include "windows/schedule_window.h"

#include "app/frame_metrics.h"
#include "platform/site.h"
#include "windows/framed_page_region.h"
#include "windows/main_window_handlers.h"
#include "windows/stored_images.h"

namespace vantelo::windows {

namespace {

app::ControlEntry overlay(const char* name, int left, int top, int width, int height) {
  return {name, left, top, width, height, true, false, false, controls::OverlayLabelSettings{" "}, {}, {}};
}

constexpr ClientRect kScheduleView = {-44, -258, 1096, 1144};
constexpr int kWidth = 964, kHeight = 771;

controls::PageViewSettings schedulePage() {
  const ClientRect seen = {0, 0, app::clientWidth(kWidth), app::clientHeight(kHeight)};
  return {site::kScheduleAddress, /*silent=*/false, /*offline=*/false, /*fontSize=*/2,
          {framedPageRegion(kScheduleView, seen), "节目表服务器"}};
}

app::WindowDescription describe() {
  app::WindowDescription window;
  window.caption = "电视节目表";
  window.width = kWidth;
  window.height = kHeight;
  window.icon = {{schedule_icon_48_data, schedule_icon_48_size},
                 {schedule_icon_32_data, schedule_icon_32_size},
                 {schedule_icon_16_data, schedule_icon_16_size}};
  window.controls = {
      overlay("透明标签3", 208, 64, 736, 864),
      overlay("透明标签1", 144, 0, 48, 32),
      overlay("透明标签2", 856, 0, 96, 24),
      {"超文本浏览框1", kScheduleView.left, kScheduleView.top, kScheduleView.width, kScheduleView.height, true, false,
       true, schedulePage(),
       {{controls::PageView::kAboutToNavigate, doNothing}}, {}},
  };
  return window;
}

}  // namespace

const app::WindowDescription& scheduleWindow() {
  static const app::WindowDescription description = describe();
  return description;
}

}  // namespace vantelo::windows
