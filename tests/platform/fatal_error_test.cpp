/*
 * Tests turning a fatal error into text and ending the process with it. composeFatalErrorText is
 * checked against a table of message and code combinations. raiseFatalError is run in death tests,
 * each in a child of its own, which check the exit code 255, the text on standard error, that exit
 * routines are skipped, the order of an installed handler, and the error box when a display is
 * present.
 */
#include "platform/fatal_error_hook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gtk_test_support.h"

namespace vantelo::platform {
namespace {

struct TextCase {
  const char* name;
  std::string message;
  int code;
  std::string expected;
};

// Prints only the case name, which the name generator below also uses for the test's name.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class FatalErrorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FatalErrorText, IsComposedFromTheCodeAndTheMessage) {
  EXPECT_EQ(composeFatalErrorText(GetParam().message, GetParam().code), GetParam().expected);
}

// From the table: the heading and a blank line always come first. A code of 0 leaves out the code
// line, while a negative one such as -1 is printed. The code line comes before the message and is
// followed by a blank line, and every line ends in CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, FatalErrorText,
    ::testing::Values(
        TextCase{"Neither", "", 0, "运行时出错!\r\n\r\n"},
        TextCase{"MessageOnly", "载入启动窗口失败", 0, "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
        TextCase{"CodeOnly", "", 5, "运行时出错!\r\n\r\n错误代码：5\r\n\r\n"},
        TextCase{"NegativeCode", "", -1, "运行时出错!\r\n\r\n错误代码：-1\r\n\r\n"},
        TextCase{"Both", "分配 64 字节内存失败!", 12,
                 "运行时出错!\r\n\r\n错误代码：12\r\n\r\n错误信息：分配 64 字节内存失败!\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The process ends in each case, so each runs in a child of its own.
class RaiseFatalError : public ::testing::Test {
 protected:
  // With the threadsafe style each death test's child runs the test binary afresh instead of
  // continuing a fork of the parent, so GTK state set up in the parent is not carried into the
  // child.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// With both variables cleared the child has no display to open, and the tests that call this
// expect the text on standard error instead.
void withoutDisplay() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

TEST_F(RaiseFatalError, WithoutHandlerOrDisplayWritesTheTextAndExits255) {
  EXPECT_EXIT(
      {
        withoutDisplay();
        raiseFatalError("载入启动窗口失败", 7);
      },
      ::testing::ExitedWithCode(255), "错误代码：7\r\n\r\n错误信息：载入启动窗口失败");
}

// The routine registered with atexit would print a marker; the matcher asks for the heading
// without the marker, so the process must end with 255 without running exit routines.
TEST_F(RaiseFatalError, ExitRoutinesDoNotRun) {
  EXPECT_EXIT(
      {
        withoutDisplay();
        std::atexit([] { std::fputs("exit routine ran", stderr); });
        raiseFatalError("x", 0);
      },
      ::testing::ExitedWithCode(255),
      ::testing::AllOf(::testing::HasSubstr("运行时出错!"), ::testing::Not(::testing::HasSubstr("exit routine ran"))));
}

// The handler ends the process itself with _Exit(3), so exit code 3 and its output show that it
// ran before anything else and got the message and code unchanged.
TEST_F(RaiseFatalError, InstalledHandlerRunsFirst) {
  EXPECT_EXIT(
      {
        setFatalErrorHandler([](const std::string& message, int code) {
          std::fprintf(stderr, "handler got %s/%d", message.c_str(), code);
          std::_Exit(3);
        });
        raiseFatalError("m", 9);
      },
      ::testing::ExitedWithCode(3), "handler got m/9");
}

// The handler's output must come before the error text, and the exit code is still 255.
TEST_F(RaiseFatalError, HandlerThatReturnsStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        withoutDisplay();
        setFatalErrorHandler([](const std::string&, int) { std::fputs("handler returned; ", stderr); });
        raiseFatalError("m", 0);
      },
      ::testing::ExitedWithCode(255), "handler returned; .*错误信息：m");
}

// A handler that raises again (a shell whose fatalError goes through here)
// gets the box shown once instead of looping.
TEST_F(RaiseFatalError, HandlerThatRaisesAgainDoesNotLoop) {
  // The nested call carries "m!", and that text is what reaches standard error before the exit
  // with 255, instead of the handler being entered again and again.
  EXPECT_EXIT(
      {
        withoutDisplay();
        setFatalErrorHandler([](const std::string& message, int code) { raiseFatalError(message + "!", code); });
        raiseFatalError("m", 0);
      },
      ::testing::ExitedWithCode(255), "错误信息：m!");
}

// With a display the error box is shown; the child reports what it saw on
// standard error and presses OK.
TEST_F(RaiseFatalError, WithDisplayShowsTheErrorBoxThenExits255) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (DISPLAY)";
  EXPECT_EXIT(
      {
        static const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
        g_timeout_add(20, [](gpointer) -> gboolean {
          // The deadline is static so that the capture-less lambda, which has to convert to a
          // GSourceFunc, can read it; if no box appears within 20 seconds the child exits with 1
          // and the expected 255 fails.
          if (g_get_monotonic_time() > deadline) {
            std::fputs("the error box never appeared\n", stderr);
            std::_Exit(1);
          }
          GList* toplevels = gtk_window_list_toplevels();
          for (GList* item = toplevels; item != nullptr; item = item->next) {
            // Only a mapped message dialog counts, and it is polled every 20 ms while
            // raiseFatalError waits on the box.
            if (!GTK_IS_MESSAGE_DIALOG(item->data) || !gtk_widget_get_mapped(GTK_WIDGET(item->data))) continue;
            gchar* text = nullptr;
            g_object_get(item->data, "text", &text, nullptr);
            std::fprintf(stderr, "caption=%s matches=%d\n", gtk_window_get_title(GTK_WINDOW(item->data)),
                         std::string(text) == composeFatalErrorText("载入窗口模板数据段出错!", 0));
            g_free(text);
            // Answering closes the box; the regex then checks the caption printed above and that
            // its text equals composeFatalErrorText for the same message and code.
            gtk_dialog_response(GTK_DIALOG(item->data), 0);
            g_list_free(toplevels);
            return G_SOURCE_REMOVE;
          }
          g_list_free(toplevels);
          return G_SOURCE_CONTINUE;
        }, nullptr);
        raiseFatalError("载入窗口模板数据段出错!", 0);
      },
      ::testing::ExitedWithCode(255), "caption=错误 matches=1");
}

}  // namespace
}  // namespace vantelo::platform
