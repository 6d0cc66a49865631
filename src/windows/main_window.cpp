/*
 * Describes the start window as a static table built on first call: five same-size buttons in one
 * row, two picture strips forming a black band, two overlay labels as click shields and a page
 * view. Helpers fill each entry's repeated fields, and the page view's failure wording gets the
 * page region shown below the band.
 */
#include "windows/main_window.h"

#include <string>

#include "platform/frame_metrics.h"
#include "windows/button_actions.h"
#include "windows/framed_page_region.h"
#include "windows/help_window.h"
#include "windows/main_window_handlers.h"
#include "windows/schedule_window.h"
#include "windows/site.h"
#include "windows/stored_images.h"
#include "windows/update_window.h"

namespace vantelo::windows {

// Window descriptions are tables laid out by hand: a control's name, role
// and place share a line, as a reader scans them.
// clang-format off

namespace {

using app::ControlEntry;
using app::Kind;
using controls::Button;
using controls::OverlayLabel;
using controls::PageView;
using controls::PictureBox;

// Outer size; the client size derived from it bounds the region livePage computes.
constexpr int kWidth = 824, kHeight = 558;

// The five buttons share a row and a size.
ControlEntry button(const char* name, const char* role, int left, const char* text, app::Handler clicked) {
  // Only left and text vary; the lefts 1, 116, 231, 346 and 460 step by about 115.
  return {.name = name, .role = role, .left = left, .top = 4, .width = 104, .height = 24, .tabStop = true,
          .kind = Kind<Button>{.settings = {.text = text}, .on = {{Button::Event::kClicked, std::move(clicked)}}}};
}

ControlEntry picture(const char* name, const char* role, ClientRect at, const unsigned char* image, std::size_t size) {
  return {.name = name, .role = role, .left = at.left, .top = at.top, .width = at.width, .height = at.height,
          .kind = Kind<PictureBox>{.settings = {.image = image, .imageSize = size}}};
}

// The live page's view, and what of it the window shows: everything in the
// client area below the black band, which covers client rows 32 to 55.
constexpr ClientRect kLiveView = {-115, 32, 1075, 824};
// First client row below the band: the strips start at top 32 and are 24 high.
constexpr int kBandBottom = 56;

controls::PageViewSettings livePage() {
  // With the view at (-115, 32) and the seen area starting at (0, 56), the failure region begins
  // at page point (115, 24).
  const ClientRect seen = {0, kBandBottom, platform::clientWidth(kWidth), platform::clientHeight(kHeight) - kBandBottom};
  return {.url = site::kLiveAddress,
          .silent = true,
          .failureWording = {framedPageRegion(kLiveView, seen), "直播服务器"}};
}

}  // namespace

// Later calls return the same object, so the client metrics read by livePage are taken once.
const app::WindowDescription& mainWindow() {
  // The strips span x -71 to 745 and 616 to 864, overlapping; the page view runs from -115 to 960,
  // past both window edges.
  static const app::WindowDescription description{
      .caption = std::string("Vantelo-") + site::kHost + "出品",
      .width = kWidth,
      .height = kHeight,
      .moveFreely = true,
      .controls =
          {
              button("按钮5", "help button", 460, "帮 助", opensModalWindow(helpWindow)),
              button("按钮4", "update button", 346, "检查软件更新", opensModalWindow(updateWindow)),
              button("按钮3", "movie site button", 116, "在线看电影", opensAddress(site::kMovieAddress)),
              button("按钮2", "home site button", 231, "Pexaro官网", opensAddress(site::kHomeAddress)),
              picture("图片框2", "black band, right end", {616, 32, 248, 24}, image_strip_b_data, image_strip_b_size),
              picture("图片框1", "black band", {-71, 32, 816, 24}, image_strip_a_data, image_strip_a_size),
              button("按钮1", "schedule button", 1, "电视直播节目表", opensModalWindow(scheduleWindow)),
              {.name = "透明标签2", .role = "click shield", .left = 752, .top = 312, .width = 48, .height = 56,
               .kind = Kind<OverlayLabel>{}},
              {.name = "透明标签1", .role = "click shield", .left = 208, .top = 384, .width = 592, .height = 24,
               .kind = Kind<OverlayLabel>{}},
              {.name = "超文本浏览框1", .role = "live page", .left = kLiveView.left, .top = kLiveView.top,
               .width = kLiveView.width, .height = kLiveView.height, .tabStop = true,
               .kind = Kind<PageView>{.settings = livePage()}},
          },
      .on = {{app::WindowEvent::kCreated, onMainWindowCreated}},
  };
  return description;
}

// clang-format on

}  // namespace vantelo::windows
