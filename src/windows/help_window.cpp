#include "windows/help_window.h"

#include "windows/author_contact.h"

namespace vantelo::windows {

const char kHelpText[] =
    "使用Vantelo软件，您的计算机必须联网，\r\n"
    "如果您的计算机未联网，那么将使用不了本软件。\r\n"
    "Vantelo，是根据您的网速而定，您的网速快\r\n"
    "播放就越高清、越流畅。反之就越慢，越卡。\r\n"
    "如果有问题，请联系作者QQ:" VANTELO_AUTHOR_QQ "，\r\n"
    "E-mai：" VANTELO_AUTHOR_EMAIL;

namespace {

app::WindowDescription describe() {
  app::WindowDescription window;
  window.caption = "软件帮助";
  window.width = 453;
  window.height = 275;
  controls::EditBoxSettings box;
  box.text = kHelpText;
  window.controls = {
      {"编辑框1", 0, 0, 448, 248, true, false, true, box, {}, {}},
  };
  return window;
}

}  // namespace

const app::WindowDescription& helpWindow() {
  static const app::WindowDescription description = describe();
  return description;
}

}  // namespace vantelo::windows
