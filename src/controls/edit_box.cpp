#include "controls/edit_box.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>

namespace vantelo::controls {

namespace {

constexpr char kHiddenSelectionClass[] = "vantelo-selection-hidden";

std::string cssColour(std::uint32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
  return buffer;
}

// Face names go into a CSS string; quotes and backslashes in them must not
// end it early.
std::string cssString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n' || c == '\r') continue;
    quoted += c;
  }
  return quoted + "\"";
}

std::string validUtf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result = valid;
  g_free(valid);
  return result;
}

}  // namespace

std::string toDisplayLineBreaks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

EditBox::EditBox(const EditBoxSettings& settings) : readOnly_(settings.readOnly), multiLine_(settings.multiLine) {
  scroller_.get_style_context()->add_class("vantelo-editbox");
  scroller_.set_shadow_type(settings.border == EditBorder::kNone ? Gtk::SHADOW_NONE : Gtk::SHADOW_IN);
  const bool horizontalBar = settings.scrollBars == ScrollBars::kHorizontal || settings.scrollBars == ScrollBars::kBoth;
  const bool verticalBar = settings.scrollBars == ScrollBars::kVertical || settings.scrollBars == ScrollBars::kBoth;
  // Without a horizontal bar nothing scrolls sideways: long lines wrap. A box
  // without a vertical bar still follows the caret up and down.
  scroller_.set_policy(horizontalBar ? Gtk::POLICY_ALWAYS : Gtk::POLICY_NEVER,
                       verticalBar ? Gtk::POLICY_ALWAYS : Gtk::POLICY_EXTERNAL);
  scroller_.set_overlay_scrolling(false);
  scroller_.set_can_focus(false);
  // The shell makes the control itself a Tab stop; the text takes the focus.
  scroller_.property_can_focus().signal_changed().connect([this] {
    if (scroller_.get_can_focus()) scroller_.set_can_focus(false);
  });
  scroller_.add(view_);

  view_.set_wrap_mode(multiLine_ && !horizontalBar ? Gtk::WRAP_WORD_CHAR : Gtk::WRAP_NONE);
  view_.set_editable(!readOnly_);
  view_.set_cursor_visible(true);
  view_.set_accepts_tab(false);
  view_.set_left_margin(1);
  view_.set_right_margin(1);
  view_.set_can_focus(true);
  if (!multiLine_) {
    // A single-line box has nowhere to put a line break.
    view_.signal_key_press_event().connect(
        [](GdkEventKey* event) {
          return event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                 event->keyval == GDK_KEY_ISO_Enter;
        },
        false);
  }

  applyStyle(settings);
  std::string shown = validUtf8(toDisplayLineBreaks(settings.text));
  if (!multiLine_) std::replace(shown.begin(), shown.end(), '\n', ' ');
  view_.get_buffer()->set_text(shown);
  placeSelection(settings.selectionStart, settings.selectionLength);

  if (settings.hideSelection) {
    showSelection(false);
    view_.signal_focus_in_event().connect(
        [this](GdkEventFocus*) {
          showSelection(true);
          return false;
        },
        false);
    view_.signal_focus_out_event().connect(
        [this](GdkEventFocus*) {
          showSelection(false);
          return false;
        },
        false);
  }
}

std::string EditBox::text() const {
  auto buffer = const_cast<Gtk::TextView&>(view_).get_buffer();
  return buffer->get_text(true);
}

void EditBox::applyStyle(const EditBoxSettings& settings) {
  const std::string text = cssColour(settings.textColour);
  const std::string background = cssColour(settings.backgroundColour);
  std::string family = cssString(settings.fontFace);
  if (settings.fixedPitch) family += ", monospace";
  const std::string css = "scrolledwindow, textview, textview text { background-color: " + background +
                          "; color: " + text +
                          "; }\n"
                          // A pixel size, not one that follows the screen's dots per inch.
                          "textview { -gtk-dpi: 96; font-family: " +
                          family + "; font-size: " + std::to_string(settings.fontPixelHeight) +
                          "px; font-weight: normal; font-style: normal; }\n"
                          // An unfocused box shows its selection like the rest of its text.
                          "textview." +
                          std::string(kHiddenSelectionClass) + " text selection { background-color: " + background +
                          "; color: " + text + "; }\n";
  style_ = Gtk::CssProvider::create();
  style_->load_from_data(css);
  // Above the skin's rules: the box keeps its own colours and font.
  for (auto context : {view_.get_style_context(), scroller_.get_style_context()}) {
    context->add_provider(style_, GTK_STYLE_PROVIDER_PRIORITY_USER + 1);
  }
}

void EditBox::placeSelection(int start, int length) {
  auto buffer = view_.get_buffer();
  const int size = buffer->get_char_count();
  const int from = std::clamp(start, 0, size);
  const int to = std::clamp(from + std::max(length, 0), 0, size);
  buffer->select_range(buffer->get_iter_at_offset(to), buffer->get_iter_at_offset(from));
  view_.scroll_to(buffer->get_insert(), 0.0);
}

void EditBox::showSelection(bool shown) {
  auto context = view_.get_style_context();
  if (shown) {
    context->remove_class(kHiddenSelectionClass);
  } else {
    context->add_class(kHiddenSelectionClass);
  }
}

}  // namespace vantelo::controls
