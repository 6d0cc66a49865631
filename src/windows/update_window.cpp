#include "windows/update_window.h"

#include "windows/author_contact.h"
#include "windows/hint_style_sheet.h"
#include "windows/update_window_handlers.h"

namespace vantelo::windows {

// Window descriptions are tables laid out by hand: a control's name, role
// and place share a line, as a reader scans them.
// clang-format off

const char kUpdateHint[] =
    "如果当前不是最新版本，\r\n请登录官方下载最新版本，\r\n或者加QQ:" VANTELO_AUTHOR_QQ "获取最新版本！";

const app::WindowDescription& updateWindow() {
  static const app::WindowDescription description{
      .caption = "软件更新方式",
      .width = 303,
      .height = 182,
      .controls =
          {
              {.name = "简单超文本框1", .role = "update hint", .parent = "分组框1", .left = 11, .top = 26,
               .width = 264, .height = 112, .tabStop = true,
               .kind = app::Kind<controls::RichTextView>{
                   .settings = {.html = kUpdateHint, .styleSheet = std::string(kRichTextStyleSheet)}}},
              {.name = "分组框1", .role = "hint frame", .left = 8, .top = 8, .width = 280, .height = 136,
               .kind = app::Kind<controls::GroupBox>{.settings = {.caption = "软件更新"}}},
          },
      .on = {{app::WindowEvent::kCreated, checkForUpdate}},
  };
  return description;
}

// clang-format on

}  // namespace vantelo::windows
