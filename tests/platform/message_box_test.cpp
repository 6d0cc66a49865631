/*
 * Drives real message, prompt and error boxes on an X display and checks both what they show and
 * what they answer. showMessageBox and the others block until answered, so a BoxDriver is set up
 * before each call. From a timeout it polls for the mapped box, waits until the box has been
 * drawn, records its widgets in a SeenBox and then clicks or types through xdotool. After the call
 * the test compares the recorded look and the returned answer with the case.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtk_test_support.h"

namespace vantelo::platform {
namespace {

using namespace std::chrono_literals;
namespace style = message_box_style;
namespace button = message_box_button;
using test::findWidgets;
using test::hasStyleClass;

// What a shown box looked like, read from its widgets.
struct SeenBox {
  std::string caption;
  std::string text;
  std::vector<std::string> buttonLabels;
  // Icon names, or "?" for an image that shows none, in tree order.
  std::vector<std::string> iconNames;  // visible images in the box's body
  // True only when the titlebar carries both the titlebar and the vantelo-titlebar classes.
  bool titlebarClasses = false;
  bool closeSensitive = false;
  bool modal = false;
};

// Returns a mapped toplevel with the vantelo-message-box class, the last one in GTK's list if
// several match, or nullptr when none does; the tests also use the nullptr result to check that
// the box is gone.
GtkWidget* shownMessageBox() {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    auto* window = GTK_WIDGET(item->data);
    if (hasStyleClass(window, "vantelo-message-box") && test::isMapped(window)) found = window;
  }
  g_list_free(toplevels);
  return found;
}

// Searches only the window's custom titlebar for a button with both the titlebutton and close
// classes; nullptr when there is none.
GtkWidget* titlebarCloseButton(GtkWidget* box) {
  auto found = findWidgets(gtk_window_get_titlebar(GTK_WINDOW(box)), [](GtkWidget* w) {
    return GTK_IS_BUTTON(w) && hasStyleClass(w, "titlebutton") && hasStyleClass(w, "close");
  });
  return found.empty() ? nullptr : found.front();
}

// The caption comes from the first label with the title class in the titlebar, and the text from
// the first visible label in the message area. Every visible button and image in the content area
// is taken in tree order, so the button list also checks the order.
SeenBox describe(GtkWidget* box) {
  SeenBox seen;
  GtkWidget* titlebar = gtk_window_get_titlebar(GTK_WINDOW(box));
  if (titlebar != nullptr) {
    seen.titlebarClasses = hasStyleClass(titlebar, "titlebar") && hasStyleClass(titlebar, "vantelo-titlebar");
    auto titles = findWidgets(titlebar, [](GtkWidget* w) { return GTK_IS_LABEL(w) && hasStyleClass(w, "title"); });
    if (!titles.empty()) seen.caption = gtk_label_get_text(GTK_LABEL(titles.front()));
    if (GtkWidget* close = titlebarCloseButton(box)) seen.closeSensitive = gtk_widget_is_sensitive(close);
  }
  GtkWidget* body = gtk_dialog_get_content_area(GTK_DIALOG(box));
  GtkWidget* messageArea = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
  auto labels = findWidgets(messageArea, [](GtkWidget* w) { return GTK_IS_LABEL(w) && gtk_widget_get_visible(w); });
  if (!labels.empty()) seen.text = gtk_label_get_text(GTK_LABEL(labels.front()));
  for (GtkWidget* b : findWidgets(body, [](GtkWidget* w) { return GTK_IS_BUTTON(w) && gtk_widget_is_visible(w); })) {
    seen.buttonLabels.push_back(gtk_button_get_label(GTK_BUTTON(b)));
  }
  for (GtkWidget* image : findWidgets(body, [](GtkWidget* w) { return GTK_IS_IMAGE(w) && gtk_widget_is_visible(w); })) {
    const gchar* name = nullptr;
    gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
    // An image that is not shown by icon name still counts, as "?", so a wrong number of icons
    // still shows in the comparison.
    seen.iconNames.push_back(name != nullptr ? name : "?");
  }
  seen.modal = gtk_window_get_modal(GTK_WINDOW(box));
  return seen;
}

// Acts on the box from inside its own loop once it is on screen. A box still
// there at the deadline (never acted on, or not answering) is destroyed so
// that the call returns and the test fails instead of hanging.
class BoxDriver {
 public:
  // Has to exist before the blocking call: the 20 ms timeout sits on the default main context,
  // which keeps being dispatched while the box waits, and the box gets 20 seconds in all.
  explicit BoxDriver(std::function<void(GtkWidget*)> act) : act_(std::move(act)) {
    deadline_ = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    source_ = g_timeout_add(20, &BoxDriver::tick, this);
  }
  ~BoxDriver() {
    // tick sets source_ to 0 when it removes itself at the deadline, so the source is only removed
    // here while it is still installed.
    if (source_ != 0) g_source_remove(source_);
  }
  bool acted() const { return acted_; }
  const SeenBox& seen() const { return seen_; }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<BoxDriver*>(data);
    GtkWidget* box = shownMessageBox();
    // At the deadline a box still shown is destroyed, so the blocking call returns and the test
    // fails on acted() or on the answer instead of hanging.
    if (g_get_monotonic_time() >= self->deadline_) {
      if (box != nullptr) gtk_widget_destroy(box);
      self->source_ = 0;
      return G_SOURCE_REMOVE;
    }
    // The action runs at most once; later ticks only keep the deadline watch going.
    if (box == nullptr || self->acted_) return G_SOURCE_CONTINUE;
    // The mark on the box keeps the draw handler from being connected again on every tick.
    if (!g_object_get_data(G_OBJECT(box), "vantelo-test-watched")) {
      // Acted on only once drawn: until then GTK has not laid it out.
      g_object_set_data(G_OBJECT(box), "vantelo-test-watched", GINT_TO_POINTER(1));
      g_signal_connect(box, "draw", G_CALLBACK(+[](GtkWidget* w, cairo_t*, gpointer) -> gboolean {
                         g_object_set_data(G_OBJECT(w), "vantelo-test-drawn", GINT_TO_POINTER(1));
                         return FALSE;
                       }),
                       nullptr);
      gtk_widget_queue_draw(box);  // it may have been drawn before we looked
    }
    if (g_object_get_data(G_OBJECT(box), "vantelo-test-drawn")) {
      // Recorded before acting, since the action can close and destroy the box.
      self->seen_ = describe(box);
      self->acted_ = true;
      self->act_(box);
    }
    return G_SOURCE_CONTINUE;
  }

  std::function<void(GtkWidget*)> act_;
  gint64 deadline_;
  guint source_ = 0;
  bool acted_ = false;
  SeenBox seen_;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkOnDisplay()) GTEST_SKIP() << "needs an X display (DISPLAY)";
    if (!test::xdotoolAvailable()) GTEST_SKIP() << "needs xdotool";
  }
};

// BoxCase::click uses this value to mean the titlebar close button instead of a button number.
constexpr int kTitlebarClose = -1;

// One row: the input text, style and caption; the caption, buttons and icons that must show;
// whether the titlebar close button is sensitive; what to click and the answer expected.
struct BoxCase {
  const char* name;
  const char* text;
  int style;
  std::optional<std::string> caption;
  std::string expectedCaption;
  std::vector<std::string> expectedButtons;
  std::vector<std::string> expectedIcons;
  bool closable;
  int click;  // a button number, or kTitlebarClose
  int expectedAnswer;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxCases : public MessageBoxTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxCases, ShowsTheStyleAndAnswersWithTheClickedButton) {
  const BoxCase& c = GetParam();
  // Holds c by reference; the parameter lives for the whole test, and the driver is destroyed at
  // the end of this test body.
  BoxDriver driver([&c](GtkWidget* box) {
    test::clickWidget(c.click == kTitlebarClose ? titlebarCloseButton(box)
                                                : gtk_dialog_get_widget_for_response(GTK_DIALOG(box), c.click));
  });

  // Returns only after the driver's click answers the box or the deadline destroys it.
  const int answer = showMessageBox(c.text, c.style, c.caption);

  ASSERT_TRUE(driver.acted()) << "the box never appeared";
  const SeenBox& seen = driver.seen();
  EXPECT_EQ(seen.caption, c.expectedCaption);
  EXPECT_EQ(seen.text, c.text);
  EXPECT_EQ(seen.buttonLabels, c.expectedButtons);
  EXPECT_EQ(seen.iconNames, c.expectedIcons);
  EXPECT_TRUE(seen.titlebarClasses);
  EXPECT_EQ(seen.closeSensitive, c.closable);
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(answer, c.expectedAnswer);
  EXPECT_EQ(shownMessageBox(), nullptr) << "the box is still there after it answered";
}

// The rows show the rules: a missing caption gives "信息：", and markup is shown as plain text.
// Closing from the titlebar answers OK when OK is the only button and Cancel where there is one.
// The close button is insensitive for Yes/No and Abort/Retry/Ignore, which have no Cancel, and an
// icon appears only when an icon style is set.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxCases,
    ::testing::Values(
        BoxCase{"DefaultOk", "当前是最新版本", style::kOk, std::nullopt, "信息：", {"确定"}, {}, true,
                button::kOk, button::kOk},
        BoxCase{"MarkupShownAsText", "<b>1 & 2</b>", style::kOk, std::nullopt, "信息：", {"确定"}, {}, true,
                button::kOk, button::kOk},
        BoxCase{"OkClosedGivesOk", "当前是最新版本", style::kOk, std::nullopt, "信息：", {"确定"}, {}, true,
                kTitlebarClose, button::kOk},
        BoxCase{"YesNoYes", "继续吗？", style::kYesNo | style::kIconQuestion, "确认", "确认", {"是", "否"},
                {"dialog-question"}, false, button::kYes, button::kYes},
        BoxCase{"YesNoNo", "继续吗？", style::kYesNo | style::kIconQuestion, "确认", "确认", {"是", "否"},
                {"dialog-question"}, false, button::kNo, button::kNo},
        BoxCase{"YesNoCancelCancel", "保存吗？", style::kYesNoCancel | style::kIconWarning, "警告", "警告",
                {"是", "否", "取消"}, {"dialog-warning"}, true, button::kCancel, button::kCancel},
        BoxCase{"OkCancelClosedGivesCancel", "下载吗？", style::kOkCancel | style::kIconInformation, std::nullopt,
                "信息：", {"确定", "取消"}, {"dialog-information"}, true, kTitlebarClose, button::kCancel},
        BoxCase{"AbortRetryIgnoreIgnore", "读取失败", style::kAbortRetryIgnore | style::kIconError, "错误", "错误",
                {"中止", "重试", "忽略"}, {"dialog-error"}, false, button::kIgnore, button::kIgnore},
        BoxCase{"RetryCancelRetry", "连接失败", style::kRetryCancel, std::nullopt, "信息：", {"重试", "取消"}, {},
                true, button::kRetry, button::kRetry}),
    [](const auto& info) { return std::string(info.param.name); });

// A box without Cancel cannot be dismissed by Esc: the user has to choose.
TEST_F(MessageBoxTest, EscapeDoesNotDismissAYesNoBox) {
  // Escape is pressed first, and the box must still be there afterwards to take the click on No.
  BoxDriver driver([](GtkWidget* box) {
    test::pressKey(box, "Escape");
    test::clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), button::kNo));
  });
  EXPECT_EQ(showMessageBox("继续吗？", style::kYesNo), button::kNo);
  EXPECT_TRUE(driver.acted());
}

TEST_F(MessageBoxTest, EscapeGivesCancelWhereThereIsOne) {
  // Escape alone has to answer; otherwise the call returns only when the driver destroys the box
  // at the deadline.
  BoxDriver driver([](GtkWidget* box) { test::pressKey(box, "Escape"); });
  EXPECT_EQ(showMessageBox("下载吗？", style::kOkCancel), button::kCancel);
  EXPECT_TRUE(driver.acted());
}

// While the box shows, the program's other windows take no input: a click on
// another window's button, sent before the click on OK, is swallowed.
TEST_F(MessageBoxTest, OtherWindowsTakeNoInputWhileTheBoxShows) {
  // A second window of the same program at the top left, whose button counts its clicks.
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(other), 0, 0);
  gtk_window_set_default_size(GTK_WINDOW(other), 160, 80);
  GtkWidget* otherButton = gtk_button_new_with_label("other");
  gtk_container_add(GTK_CONTAINER(other), otherButton);
  int otherClicks = 0;
  // The swapped connection hands &otherClicks to the handler as its first argument.
  g_signal_connect_swapped(otherButton, "clicked", G_CALLBACK(+[](int* n) { ++*n; }), &otherClicks);
  ASSERT_TRUE(test::showAndWaitMapped(other));

  BoxDriver driver([otherButton](GtkWidget* box) {
    // The click on the other window is sent first, so it reaches the server while the box is still
    // up, and only the click on OK may have any effect.
    test::clickWidget(otherButton);
    test::clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), button::kOk));
  });
  EXPECT_EQ(showMessageBox("当前是最新版本"), button::kOk);
  EXPECT_TRUE(driver.acted());
  EXPECT_EQ(otherClicks, 0);

  // The same click reaches the window once the box is gone.
  test::clickWidget(otherButton);
  // The count is read while the main loop runs, since the click only arrives as an X event.
  EXPECT_TRUE(test::waitUntil([&] { return otherClicks == 1; }));
  gtk_widget_destroy(other);
}

// The first visible entry anywhere under the box, or nullptr when there is none.
GtkWidget* promptEntry(GtkWidget* box) {
  auto found = findWidgets(box, [](GtkWidget* w) { return GTK_IS_ENTRY(w) && gtk_widget_is_visible(w); });
  return found.empty() ? nullptr : found.front();
}

struct PromptCase {
  const char* name;
  // Does what the user would do, from inside the box's loop.
  std::function<void(GtkWidget* box)> answer;
  std::optional<std::string> expected;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PromptBoxCases : public MessageBoxTest, public ::testing::WithParamInterface<PromptCase> {};

// A prompt box is a message box with an entry: the same caption, frame and
// modality, OK and Cancel; only OK gives the entry's text.
TEST_P(PromptBoxCases, AnswersWithTheEntrysTextOnOkAndNothingOtherwise) {
  const PromptCase& c = GetParam();
  std::string initialShown;
  bool showingWhileUp = false;
  // Reads the entry's initial text and messageBoxShowing() while the box is still up, before the
  // case acts on it.
  BoxDriver driver([&](GtkWidget* box) {
    if (GtkWidget* entry = promptEntry(box)) initialShown = gtk_entry_get_text(GTK_ENTRY(entry));
    showingWhileUp = messageBoxShowing();
    c.answer(box);
  });

  // The text, the initial entry text and the caption, which the checks below compare against.
  const std::optional<std::string> answer = showPromptBox("你的名字？", "默认", std::string("来自网页的消息"));

  ASSERT_TRUE(driver.acted()) << "the box never appeared";
  const SeenBox& seen = driver.seen();
  EXPECT_EQ(seen.caption, "来自网页的消息");
  EXPECT_EQ(seen.text, "你的名字？");
  EXPECT_EQ(seen.buttonLabels, (std::vector<std::string>{"确定", "取消"}));
  EXPECT_TRUE(seen.titlebarClasses);
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(initialShown, "默认");
  EXPECT_TRUE(showingWhileUp);
  EXPECT_EQ(answer, c.expected);
  // Once the prompt has returned, no box may be reported as showing.
  EXPECT_FALSE(messageBoxShowing());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PromptBoxCases,
    ::testing::Values(
        PromptCase{
            "OkGivesTheInitialTextUntouched",
            [](GtkWidget* box) { test::clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), button::kOk)); },
            "默认"},
        PromptCase{"OkGivesWhatWasTyped",
                   [](GtkWidget* box) {
                     // ctrl+a selects the whole initial text, so typing b replaces it and the
                     // answer must be exactly "b".
                     test::pressKey(box, "ctrl+a");
                     test::pressKey(box, "b");
                     test::clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), button::kOk));
                   },
                   "b"},
        PromptCase{"EnterIsOk", [](GtkWidget* box) { test::pressKey(box, "Return"); }, "默认"},
        PromptCase{"CancelGivesNothing",
                   [](GtkWidget* box) {
                     // The button is looked up by its response number, the same way as in the
                     // message box cases.
                     test::clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), button::kCancel));
                   },
                   std::nullopt},
        PromptCase{"EscapeGivesNothing", [](GtkWidget* box) { test::pressKey(box, "Escape"); }, std::nullopt},
        PromptCase{"CloseButtonGivesNothing", [](GtkWidget* box) { test::clickWidget(titlebarCloseButton(box)); },
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ErrorBoxHasErrorIconCaptionAndOk) {
  BoxDriver driver(
      [](GtkWidget* box) { test::clickWidget(gtk_dialog_get_widget_for_response(GTK_DIALOG(box), button::kOk)); });
  // The text ends in CR LF as composeFatalErrorText builds it; only the caption, button and icon
  // are checked here, and the return value is not.
  showErrorBox("运行时出错!\r\n\r\n", "错误");
  ASSERT_TRUE(driver.acted());
  EXPECT_EQ(driver.seen().caption, "错误");
  EXPECT_EQ(driver.seen().buttonLabels, std::vector<std::string>{"确定"});
  EXPECT_EQ(driver.seen().iconNames, std::vector<std::string>{"dialog-error"});
}

}  // namespace
}  // namespace vantelo::platform
