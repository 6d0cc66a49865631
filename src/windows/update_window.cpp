#include "windows/update_window.h"

#include "controls/hint_style_sheet.h"
#include "windows/author_contact.h"
#include "windows/main_window_handlers.h"
#include "windows/update_window_handlers.h"

namespace vantelo::windows {

const char kUpdateHint[] =
    "如果当前不是最新版本，\r\n请登录官方下载最新版本，\r\n或者加QQ:" VANTELO_AUTHOR_QQ "获取最新版本！";

namespace {

app::WindowDescription describe() {
  app::WindowDescription window;
  window.caption = "软件更新方式";
  window.width = 303;
  window.height = 182;
  window.bindings = {{app::kCreated, checkForUpdate}};
  window.controls = {
      {"简单超文本框1", 11, 26, 264, 112, true, false, true,
       controls::RichTextSettings{kUpdateHint, std::string(controls::kRichTextStyleSheet)},
       {{controls::RichTextView::kLinkClicked, doNothing}}, "分组框1"},
      {"分组框1", 8, 8, 280, 136, true, false, false, controls::GroupBoxSettings{"软件更新"}, {}, {}},
  };
  return window;
}

}  // namespace

const app::WindowDescription& updateWindow() {
  static const app::WindowDescription description = describe();
  return description;
}

}  // namespace vantelo::windows
