#include "windows/main_window.h"

#include <string>

#include "app/frame_metrics.h"
#include "platform/site.h"
#include "windows/framed_page_region.h"
#include "windows/main_window_handlers.h"
#include "windows/stored_images.h"

namespace vantelo::windows {

namespace {

using app::ControlEntry;
using app::EventBinding;
using controls::ButtonSettings;
using controls::OverlayLabelSettings;
using controls::PageViewSettings;
using controls::PictureBoxSettings;

ControlEntry button(const char* name, int left, const char* text, app::Handler clicked) {
  return {name, left, 4, 104, 24, true, false, true, ButtonSettings{text}, {{controls::Button::kClicked, clicked}}, {}};
}

// The live page's view, and what of it the window shows: everything in the
// client area below the black band, which covers client rows 32 to 55.
constexpr ClientRect kLiveView = {-115, 32, 1075, 824};
constexpr int kBandBottom = 56;

PageViewSettings livePage() {
  const ClientRect seen = {0, kBandBottom, app::clientWidth(824), app::clientHeight(558) - kBandBottom};
  return {site::kLiveAddress, /*silent=*/true, /*offline=*/false, /*fontSize=*/2,
          {framedPageRegion(kLiveView, seen), "直播服务器"}};
}

app::WindowDescription describe() {
  app::WindowDescription window;
  window.caption = std::string("Vantelo-") + site::kHost + "出品";
  window.width = 824;
  window.height = 558;
  window.moveFreely = true;
  window.bindings = {{app::kCreated, onMainWindowCreated}};
  window.controls = {
      button("按钮5", 460, "帮 助", onHelpClicked),
      button("按钮4", 346, "检查软件更新", onUpdateClicked),
      button("按钮3", 116, "在线看电影", onMovieSiteClicked),
      button("按钮2", 231, "Pexaro官网", onHomeClicked),
      {"图片框2", 616, 32, 248, 24, true, false, false, PictureBoxSettings{image_strip_b_data, image_strip_b_size, 0},
       {{controls::kLeftButtonDown, doNothing}}, {}},
      {"图片框1", -71, 32, 816, 24, true, false, false, PictureBoxSettings{image_strip_a_data, image_strip_a_size, 0}, {}, {}},
      button("按钮1", 1, "电视直播节目表", onScheduleClicked),
      {"透明标签2", 752, 312, 48, 56, true, false, false, OverlayLabelSettings{" "}, {}, {}},
      {"透明标签1", 208, 384, 592, 24, true, false, false, OverlayLabelSettings{" "}, {}, {}},
      {"超文本浏览框1", kLiveView.left, kLiveView.top, kLiveView.width, kLiveView.height, true, false, true, livePage(),
       {{controls::PageView::kAboutToNavigate, doNothing}}, {}},
  };
  return window;
}

}  // namespace

const app::WindowDescription& mainWindow() {
  static const app::WindowDescription description = describe();
  return description;
}

}  // namespace vantelo::windows
