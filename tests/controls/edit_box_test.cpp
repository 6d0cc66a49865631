#include "controls/edit_box.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrollbar.h>

#include <string>

#include "controls_test_support.h"

namespace vantelo::controls {
namespace {

const std::string kHelpText =
    "使用Vantelo软件，您的计算机必须联网，\r\n如果您的计算机未联网，那么将使用不了本软件。\r\n"
    "Vantelo，是根据您的网速而定，您的网速快\r\n播放就越高清、越流畅。反之就越慢，越卡。\r\n"
    "如果有问题，请联系作者QQ:800012345，\r\nE-mai：author@example.org";

std::string manyLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "第" + std::to_string(i) + "行\r\n";
  return text;
}

class EditBoxOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::displayReady()) GTEST_SKIP() << "no X display";
    if (!test::xdotoolAvailable()) GTEST_SKIP() << "no xdotool";
  }

  void open(const EditBoxSettings& settings) {
    host_ = std::make_unique<test::HostWindow>(453, 275);
    box_ = std::make_unique<EditBox>(settings);
    host_->place(box_->widget(), 0, 0, 448, 248);
    other_ = std::make_unique<Gtk::Entry>();
    host_->place(*other_, 0, 250, 100, 24);
    ASSERT_TRUE(host_->show());
    // As the shell does for a Tab stop.
    box_->widget().set_can_focus(true);
    box_->widget().grab_focus();
    ASSERT_TRUE(test::waitUntil([&] { return view().has_focus() && view().get_allocated_height() > 0; }));
  }

  Gtk::TextView& view() { return box_->textView(); }
  Glib::RefPtr<Gtk::TextBuffer> buffer() { return view().get_buffer(); }
  int caret() { return buffer()->get_insert()->get_iter().get_offset(); }

  // Real key presses (XTest), to the window that has the focus.
  void key(const char* keys) { ASSERT_TRUE(test::xdotool({"key", "--clearmodifiers", keys})); }

  void middleClick(int x, int y) {
    int left = 0, top = 0;
    view().get_window(Gtk::TEXT_WINDOW_TEXT)->get_origin(left, top);
    ASSERT_TRUE(test::xdotool({"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "2"}));
  }

  // Every key and click sent before has been handled once the caret, sent
  // to the end afterwards, is there; pastes then still wait for the
  // clipboard, which answers in order.
  void settle() {
    key("ctrl+End");
    ASSERT_TRUE(test::waitUntil([&] { return caret() == buffer()->get_char_count() && !buffer()->get_has_selection(); }));
    for (GdkAtom selection : {GDK_SELECTION_CLIPBOARD, GDK_SELECTION_PRIMARY}) {
      bool answered = false;
      gtk_clipboard_request_text(
          gtk_clipboard_get(selection), [](GtkClipboard*, const gchar*, gpointer done) { *static_cast<bool*>(done) = true; },
          &answered);
      ASSERT_TRUE(test::waitUntil([&] { return answered; }));
    }
    test::drainEvents();
  }

  std::unique_ptr<test::HostWindow> host_;
  std::unique_ptr<EditBox> box_;
  std::unique_ptr<Gtk::Entry> other_;  // somewhere else for the focus to go
};

TEST_F(EditBoxOnScreen, ShowsTheHelpTextAsRequired) {
  EditBoxSettings settings;
  settings.text = kHelpText + "\r\n" + std::string(200, 'x');  // one line far wider than the box
  open(settings);
  EXPECT_EQ(box_->text().find('\r'), std::string::npos);
  EXPECT_EQ(box_->text().substr(0, box_->text().find('\n')), "使用Vantelo软件，您的计算机必须联网，");
  EXPECT_EQ(caret(), 0);
  EXPECT_FALSE(buffer()->get_has_selection());
  EXPECT_FALSE(view().get_editable());
  EXPECT_TRUE(view().get_cursor_visible());

  // Wrapping, a vertical bar always, never a horizontal one.
  EXPECT_NE(view().get_wrap_mode(), Gtk::WRAP_NONE);
  auto* scroller = static_cast<Gtk::ScrolledWindow*>(&box_->widget());
  Gtk::PolicyType horizontal, vertical;
  scroller->get_policy(horizontal, vertical);
  EXPECT_EQ(horizontal, Gtk::POLICY_NEVER);
  EXPECT_EQ(vertical, Gtk::POLICY_ALWAYS);
  // The scrolled window settles which bars show at its allocation, which may
  // come a moment after the text view's own.
  EXPECT_TRUE(test::waitUntil([&] { return scroller->get_vscrollbar()->get_mapped(); }));
  EXPECT_TRUE(test::waitUntil([&] { return !scroller->get_hscrollbar()->get_mapped(); }));
  EXPECT_EQ(scroller->get_shadow_type(), Gtk::SHADOW_IN);
  const Gtk::TextIter longLine = buffer()->get_iter_at_line(6);
  Gdk::Rectangle first, last;
  view().get_iter_location(longLine, first);
  auto lineEnd = longLine;
  lineEnd.forward_to_line_end();
  view().get_iter_location(lineEnd, last);
  EXPECT_GT(last.get_y(), first.get_y()) << "the long line did not wrap";
  EXPECT_LE(view().get_hadjustment()->get_upper(), view().get_allocated_width());

  // The face at 20 pixels resolves to the fixed-pitch CJK face.
  auto context = view().get_pango_context();
  auto font = context->load_font(context->get_font_description());
  ASSERT_TRUE(font);
  // Pango::Font::describe() of pangomm 2.46 copies the description and
  // loses the original; this one takes the description over.
  const Pango::FontDescription face(pango_font_describe(font->gobj()), false);
  EXPECT_EQ(face.get_family(), "Noto Sans Mono CJK SC");
  int width = 0, height = 0;
  view().create_pango_layout("中中中中中")->get_pixel_size(width, height);
  EXPECT_EQ(width, 5 * 20);  // an ideograph is one em, the character height
  view().create_pango_layout("iiiii")->get_pixel_size(width, height);
  EXPECT_EQ(width, 5 * 10);  // fixed pitch: narrow letters are half an em too

  EXPECT_TRUE(box_->canTakeFocus());
  EXPECT_FALSE(box_->claimsEscape());
  EXPECT_FALSE(box_->claimsEnter());
  EXPECT_FALSE(box_->widget().get_can_focus()) << "the frame must hand the focus to the text";
}

// A skin that paints text views dark must not reach the box.
TEST_F(EditBoxOnScreen, KeepsWhiteBackgroundAndBlackTextUnderADarkSkin) {
  auto skin = Gtk::CssProvider::create();
  skin->load_from_data("textview, textview text, scrolledwindow { background-color: #202020; color: #e0e0e0; }");
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), skin, GTK_STYLE_PROVIDER_PRIORITY_USER);
  EditBoxSettings settings;
  settings.text = "中";
  open(settings);
  auto image = test::snapshot(view());
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), skin);
  EXPECT_EQ(test::pixel(image, image->get_width() - 5, image->get_height() - 5), 0xFFFFFFu);
  bool black = false;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) black = black || test::pixel(image, x, y) == 0x000000u;
  }
  EXPECT_TRUE(black) << "no black text ink";
}

struct ScrollCase {
  const char* name;
  int selectionStart;
  bool atTop;
};

class EditBoxScroll : public EditBoxOnScreen, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(EditBoxScroll, ShowsTheCaret) {
  EditBoxSettings settings;
  settings.text = manyLines(60);
  settings.selectionStart = GetParam().selectionStart;
  open(settings);
  auto adjustment = view().get_vadjustment();
  ASSERT_TRUE(test::waitUntil([&] { return adjustment->get_upper() > adjustment->get_page_size(); }));
  if (GetParam().atTop) {
    EXPECT_EQ(adjustment->get_value(), 0.0);
  } else {
    ASSERT_TRUE(test::waitUntil([&] { return adjustment->get_value() > 0.0; }));
  }
  EXPECT_EQ(caret(), std::min(GetParam().selectionStart, buffer()->get_char_count()));
}

INSTANTIATE_TEST_SUITE_P(Table, EditBoxScroll,
                         ::testing::Values(ScrollCase{"Start", 0, true}, ScrollCase{"PastTheEnd", 100000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way of changing the text, tried on a read-only box (nothing may
// change) and on a writable one (proving the action arrived).
struct Change {
  const char* name;
  int caretAt, selectTo;  // selection before the action
  const char* keys;  // nullptr: a middle click
};

class EditBoxChange : public EditBoxOnScreen,
                      public ::testing::WithParamInterface<std::tuple<Change, bool /*readOnly*/>> {};

TEST_P(EditBoxChange, OnlyWhenWritable) {
  const auto& [change, readOnly] = GetParam();
  EditBoxSettings settings;
  settings.text = kHelpText;
  settings.readOnly = readOnly;
  open(settings);
  const std::string before = box_->text();
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "粘贴", -1);
  buffer()->select_range(buffer()->get_iter_at_offset(change.selectTo), buffer()->get_iter_at_offset(change.caretAt));
  if (change.keys != nullptr) {
    key(change.keys);
  } else {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "选中", -1);
    middleClick(20, 10);
  }
  settle();
  if (readOnly) {
    EXPECT_EQ(box_->text(), before);
  } else {
    EXPECT_TRUE(test::waitUntil([&] { return box_->text() != before; })) << "the action never reached the box";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditBoxChange,
    ::testing::Combine(::testing::Values(Change{"Typing", 0, 0, "a"}, Change{"Enter", 3, 3, "Return"},
                                         Change{"CtrlV", 0, 0, "ctrl+v"}, Change{"ShiftInsert", 0, 0, "shift+Insert"},
                                         Change{"MiddleClick", 0, 0, nullptr}, Change{"CtrlX", 0, 3, "ctrl+x"},
                                         Change{"Delete", 0, 3, "Delete"}, Change{"BackSpace", 5, 5, "BackSpace"}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ReadOnly" : "Writable");
    });

TEST_F(EditBoxOnScreen, CopiesTheSelection) {
  EditBoxSettings settings;
  settings.text = kHelpText;
  open(settings);
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "old", -1);
  buffer()->select_range(buffer()->get_iter_at_offset(0), buffer()->get_iter_at_offset(9));
  key("ctrl+c");
  std::string copied;
  ASSERT_TRUE(test::waitUntil([&] {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    copied = text ? text : "";
    g_free(text);
    return copied != "old";
  }));
  EXPECT_EQ(copied, "使用Vantelo");
  EXPECT_EQ(box_->text(), toDisplayLineBreaks(kHelpText));
}

// The selection stays but is not shown while another control has the focus.
TEST_F(EditBoxOnScreen, HidesTheSelectionWithoutFocus) {
  EditBoxSettings settings;
  settings.text = "中中中中中中中中";
  open(settings);
  buffer()->select_range(buffer()->get_iter_at_offset(0), buffer()->get_iter_at_offset(4));
  Gdk::Rectangle where;
  view().get_iter_location(buffer()->get_iter_at_offset(1), where);
  int x = 0, y = 0;
  view().buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, where.get_x() + 2, where.get_y() + 1, x, y);
  test::drainEvents();
  EXPECT_NE(test::pixel(test::snapshot(view()), x, y), 0xFFFFFFu) << "a focused box shows its selection";
  other_->grab_focus();
  ASSERT_TRUE(test::waitUntil([&] { return !view().has_focus(); }));
  EXPECT_EQ(test::pixel(test::snapshot(view()), x, y), 0xFFFFFFu);
  EXPECT_TRUE(buffer()->get_has_selection());
}

TEST(EditBoxText, LineBreaksBecomeLf) {
  EXPECT_EQ(toDisplayLineBreaks("a\r\nb\rc\n\r\nd\r"), "a\nb\nc\n\nd\n");
  EXPECT_EQ(toDisplayLineBreaks(""), "");
}

}  // namespace
}  // namespace vantelo::controls
