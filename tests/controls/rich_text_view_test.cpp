/*
 * Renders RichTextView in a host window on a live display and inspects the pixels and the Pango
 * layout it draws. A screen-wide CSS provider paints the window in kButtonFace, so any other
 * colour counts as drawn text, and the box around those pixels checks where text starts, where it
 * is clipped and how far it reaches. Synthesized button presses check which links raise an event.
 */
#include "controls/rich_text_view.h"

#include <gtest/gtest.h>
#include <gtkmm/cssprovider.h>

#include <string>

#include "windows/hint_style_sheet.h"
#include "controls_test_support.h"

namespace vantelo::controls {
namespace {

using windows::kRichTextStyleSheet;

constexpr std::uint32_t kButtonFace = 0xD4D0C8;
const char kHint[] = "如果当前不是最新版本，\r\n请登录官方下载最新版本，\r\n或者加QQ:800012345获取最新版本！";

class RichTextOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::displayReady()) GTEST_SKIP() << "no X display";
    // The window's button face, as a skin would set it.
    face_ = Gtk::CssProvider::create();
    face_->load_from_data("window { background-color: #D4D0C8; }");
    // At user priority on the default screen it outranks the theme for every window until TearDown
    // removes it.
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), face_, GTK_STYLE_PROVIDER_PRIORITY_USER);
  }
  void TearDown() override {
    if (face_) Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), face_);
  }

  // The view at the update window's size, drawn as on screen.
  Cairo::RefPtr<Cairo::ImageSurface> render(const std::string& html) {
    host_ = std::make_unique<test::HostWindow>(300, 150);
    view_ = std::make_unique<RichTextView>(RichTextSettings{html, std::string(kRichTextStyleSheet)},
                                           [this](RichTextView::Event event, const EventArgs& args) {
                                             events_.emplace_back(event, args);
                                             return DispatchResult{true, false, false};
                                           });
    host_->place(view_->widget(), 11, 26, 264, 112);
    EXPECT_TRUE(host_->show());
    // The snapshot waits until the view has its final 264 px width, so it is not drawn at another
    // size.
    EXPECT_TRUE(test::waitUntil([&] { return view_->widget().get_allocated_width() == 264; }));
    return test::snapshot(view_->widget());
  }

  // The box around every pixel that is not the background.
  struct Ink {
    // Starting values any real pixel beats, so right stays -1 when only background was seen.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  };
  static Ink inkOf(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
    Ink ink;
    for (int y = 0; y < image->get_height(); ++y) {
      for (int x = 0; x < image->get_width(); ++x) {
        // Any colour but the exact face counts, antialiased edges included.
        if (test::pixel(image, x, y) == kButtonFace) continue;
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  }

  Glib::RefPtr<Gtk::CssProvider> face_;
  std::unique_ptr<test::HostWindow> host_;
  std::unique_ptr<RichTextView> view_;
  std::vector<std::pair<RichTextView::Event, EventArgs>> events_;
};

TEST_F(RichTextOnScreen, DrawsTheHintOnTheButtonFaceFromOnePixelIn) {
  auto image = render(kHint);
  EXPECT_EQ(test::pixel(image, 0, 0), kButtonFace);
  EXPECT_EQ(test::pixel(image, 263, 111), kButtonFace);
  const Ink ink = inkOf(image);
  ASSERT_GE(ink.right, 0) << "nothing drawn";
  EXPECT_GE(ink.left, RichTextView::kTextLeft);
  EXPECT_GE(ink.top, RichTextView::kTextTop);
  EXPECT_LT(ink.left, 4);
  // Three lines of 9 pt (12 px) type in the serif CJK face.
  auto layout = view_->layout();
  EXPECT_EQ(layout->get_line_count(), 3);
  EXPECT_EQ(layout->get_text().find('\r'), std::string::npos);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  EXPECT_LT(width, 264);
  // Three 12 px lines reach past 24 px, the bottom of the second.
  EXPECT_GT(ink.bottom, 2 * 12);
  EXPECT_LT(ink.bottom, 112);
  auto font = layout->get_context()->load_font(
      Pango::FontDescription(view_->content().runs.at(0).style.fontFamily + " 9"));
  // Pango::Font::describe() of pangomm 2.46 copies the description and
  // loses the original; this one takes the description over.
  const Pango::FontDescription face(pango_font_describe(font->gobj()), false);
  // Checks the face Pango actually picks for the first run's family list at 9 pt.
  EXPECT_EQ(face.get_family(), "Noto Serif CJK SC");
}

TEST_F(RichTextOnScreen, CutsOffWhatDoesNotFit) {
  std::string wide(60, 'W');
  std::string tall;
  for (int i = 0; i < 20; ++i) tall += "行\n";
  auto image = render(wide + "\r\n" + tall);
  const Ink ink = inkOf(image);
  // Column 263 is the last of the 264 px view, so the 60 W line is clipped there, not wrapped.
  EXPECT_EQ(ink.right, 263) << "the long line stops at the edge";
  int width = 0, height = 0;
  view_->layout()->get_pixel_size(width, height);
  EXPECT_GT(height, 112) << "the lines run past the bottom";
  EXPECT_GT(ink.bottom, 112 - 20) << "lines drawn down to the bottom edge";
  // Not wrapped: the second row of text holds the next line, not more Ws.
  EXPECT_EQ(view_->layout()->get_line_count(), 22);
  EXPECT_EQ(view_->layout()->get_line(0)->get_length(), 60);
}

TEST_F(RichTextOnScreen, MessageLinksRaiseEventZeroWithTheirText) {
  render("<a href=\"msg:help\">帮助</a> <a href=\"http://example.org/\">web</a>");
  // A row a few pixels into the first line of text.
  const int y = 1 + 6;
  EXPECT_GE(view_->linkAt(4, y), 0);
  GdkEventButton press{};
  press.type = GDK_BUTTON_PRESS;
  press.window = view_->widget().get_window()->gobj();
  press.button = 1;
  press.x = 4;
  press.y = y;
  // The press goes straight to the widget's event handling, bypassing the display's input queue.
  gtk_widget_event(GTK_WIDGET(view_->widget().gobj()), reinterpret_cast<GdkEvent*>(&press));
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].first, RichTextView::Event::kLinkClicked);
  EXPECT_EQ(events_[0].second, EventArgs{std::string("帮助")});
  // A link of another kind raises nothing.
  int width = 0, height = 0;
  view_->layout()->get_pixel_size(width, height);
  // Three pixels in from the layout's right end falls on the web link, the last text in the line.
  press.x = width - 3;
  EXPECT_GE(view_->linkAt(press.x, y), 0);
  gtk_widget_event(GTK_WIDGET(view_->widget().gobj()), reinterpret_cast<GdkEvent*>(&press));
  EXPECT_EQ(events_.size(), 1u);
}

}  // namespace
}  // namespace vantelo::controls
