#pragma once
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "app/event_binding.h"
#include "controls/button.h"
#include "controls/control_event.h"
#include "controls/edit_box.h"
#include "controls/group_box.h"
#include "controls/overlay_label.h"
#include "controls/page_view.h"
#include "controls/picture_box.h"
#include "controls/rich_text_view.h"

namespace vantelo::app {

// The events a kind raises of its own: its Event enum; a kind without one
// raises none.
enum class NoOwnEvents {};
template <class C>
struct OwnEventsOf {
  using type = NoOwnEvents;
};
template <class C>
requires requires { typename C::Event; }
struct OwnEventsOf<C> {
  using type = typename C::Event;
};
template <class C>
using OwnEvents = typename OwnEventsOf<C>::type;

// What a control of kind C is given: its settings, and handlers for its
// kind's own events and for the raw input events the shell raises over it.
template <class C>
struct Kind {
  typename C::Settings settings{};
  Bindings<OwnEvents<C>, controls::InputEvent> on{};
};

using ControlKind = std::variant<Kind<controls::Button>, Kind<controls::PictureBox>, Kind<controls::OverlayLabel>,
                                 Kind<controls::PageView>, Kind<controls::EditBox>, Kind<controls::GroupBox>,
                                 Kind<controls::RichTextView>>;

struct ControlEntry {
  std::string name{};    // handlers and tests find the control by it
  std::string role{};    // what it is for
  std::string parent{};  // empty: the window itself; else a container control's name
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool enabled = true;
  bool tabStop = false;
  ControlKind kind{};
};

// A stored image (PNG bytes) of a window icon at one size.
struct IconImage {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

enum class WindowEvent { kCreated, kCloseRequested, kMoved, kResized };

enum class StartPosition { kAtLeftTop, kCentred, kMinimised, kMaximised };

// The fixed, declarative description of one window. Controls are listed in
// stacking order: the first lies on top.
struct WindowDescription {
  std::string caption{};
  int width = 0, height = 0;  // outer size, frame and title bar included
  StartPosition startPosition = StartPosition::kCentred;
  int left = 50, top = 50;  // where kAtLeftTop puts it
  bool closeButton = true, minimiseButton = true;
  bool maximisable = false;  // kMaximised takes effect only then
  bool escCloses = true, showInTaskbar = true;
  bool moveFreely = false;  // a press on the background or a drag handle moves the window
  bool alwaysOnTop = false;
  std::vector<IconImage> icon{};  // empty: the program's own icon
  std::vector<ControlEntry> controls{};
  Bindings<WindowEvent> on{};
};

}  // namespace vantelo::app
