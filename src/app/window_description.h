#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "controls/button.h"
#include "controls/control_event.h"
#include "controls/edit_box.h"
#include "controls/group_box.h"
#include "controls/overlay_label.h"
#include "controls/page_view.h"
#include "controls/picture_box.h"
#include "controls/rich_text_view.h"

namespace vantelo::app {

// A handler returns nothing or one value; only an explicit false refuses.
using Handler = std::function<std::optional<bool>(const controls::EventArgs&)>;

struct EventBinding {
  int event;
  Handler handler;
};

// The kind of a control is the kind of its settings.
using ControlSettings =
    std::variant<controls::ButtonSettings, controls::PictureBoxSettings, controls::OverlayLabelSettings,
                 controls::PageViewSettings, controls::EditBoxSettings, controls::GroupBoxSettings,
                 controls::RichTextSettings>;

struct ControlEntry {
  std::string name;
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool disable = false;
  bool tabStop = false;
  ControlSettings settings;
  std::vector<EventBinding> bindings;
  std::string parent;  // empty: the window itself; else a container control's name
};

// A stored image (PNG bytes) of a window icon at one size.
struct IconImage {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

enum WindowEvent : int { kCreated = 0, kCloseRequested = 1, kMoved = 3, kResized = 4 };

// The fixed, declarative description of one window. Controls are listed in
// stacking order: the first lies on top.
struct WindowDescription {
  std::string caption;
  int width = 0, height = 0;  // outer size, frame and title bar included
  int left = 50, top = 50;
  int border = 2;
  bool controlBox = true, minButton = true, maxButton = false;
  int startPosition = 1;  // 0 at left/top, 1 centred, 2 minimised, 3 maximised
  bool movable = true, escCloses = true, showInTaskbar = true;
  bool moveFreely = false;
  bool alwaysOnTop = false;
  std::vector<IconImage> icon;  // empty: the program's own icon
  std::vector<ControlEntry> controls;
  std::vector<EventBinding> bindings;
};

}  // namespace vantelo::app
