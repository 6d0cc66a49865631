#include "windows/schedule_window.h"

#include "platform/site.h"
#include "windows/main_window_handlers.h"
#include "windows/stored_images.h"

namespace vantelo::windows {

namespace {

app::ControlEntry overlay(const char* name, int left, int top, int width, int height) {
  return {name, left, top, width, height, true, false, false, controls::OverlayLabelSettings{" "}, {}, {}};
}

app::WindowDescription describe() {
  app::WindowDescription window;
  window.caption = "电视节目表";
  window.width = 964;
  window.height = 771;
  window.icon = {{schedule_icon_48_data, schedule_icon_48_size},
                 {schedule_icon_32_data, schedule_icon_32_size},
                 {schedule_icon_16_data, schedule_icon_16_size}};
  window.controls = {
      overlay("透明标签3", 208, 64, 736, 864),
      overlay("透明标签1", 144, 0, 48, 32),
      overlay("透明标签2", 856, 0, 96, 24),
      {"超文本浏览框1", -44, -258, 1096, 1144, true, false, true,
       controls::PageViewSettings{site::kScheduleAddress, /*silent=*/false, /*offline=*/false, /*fontSize=*/2},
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
