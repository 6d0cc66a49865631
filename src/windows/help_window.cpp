#include "windows/help_window.h"

#include "windows/author_contact.h"

namespace vantelo::windows {

// Window descriptions are tables laid out by hand: a control's name, role
// and place share a line, as a reader scans them.
// clang-format off

const char kHelpText[] =
    "使用Vantelo软件，您的计算机必须联网，\r\n"
    "如果您的计算机未联网，那么将使用不了本软件。\r\n"
    "Vantelo，是根据您的网速而定，您的网速快\r\n"
    "播放就越高清、越流畅。反之就越慢，越卡。\r\n"
    "如果有问题，请联系作者QQ:" VANTELO_AUTHOR_QQ "，\r\n"
    "E-mai：" VANTELO_AUTHOR_EMAIL;

const app::WindowDescription& helpWindow() {
  static const app::WindowDescription description{
      .caption = "软件帮助",
      .width = 453,
      .height = 275,
      .controls = {{.name = "编辑框1", .role = "help text", .width = 448, .height = 248, .tabStop = true,
                    .kind = app::Kind<controls::EditBox>{.settings = {.text = kHelpText}}}},
  };
  return description;
}

// clang-format on

}  // namespace vantelo::windows
