// The shell's window and loop rules, each scenario run in a fresh process of
// shell_probe on the real X display, its trace and exit status compared.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Scenario {
  const char* name;
  const char* trace;  // the lines the probe prints, joined by newlines
  int status;
};

std::string runProbe(const std::string& scenario, int& status) {
  const std::string command = std::string(SHELL_PROBE) + " " + scenario + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int raw = pipe ? pclose(pipe) : -1;
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

class ShellScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(ShellScenario, TracesAsExpected) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  int status = 0;
  const std::string trace = runProbe(GetParam().name, status);
  EXPECT_EQ(trace, GetParam().trace);
  EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellScenario,
    ::testing::Values(
        Scenario{"event-order", "created\nmoved\nresized\nexit 0, values released\n", 0},
        Scenario{"destroyed-inside-created",
                 "main created\ndoomed created\ndoomed gone inside created\nopen returned true\n"
                 "exit 0, values released\n",
                 0},
        Scenario{"destroy-requested-in-created",
                 "main created\nbrief created\nbrief moved\nbrief resized\n"
                 "modal wait over, brief gone, main enabled\nexit 0, values released\n",
                 0},
        // The inner wait destroys the outer window and re-enables what that
        // window disabled; closing the inner one restores what it recorded.
        Scenario{"nested-modal",
                 "main created\nouter created\nmain disabled under outer\ninner created\n"
                 "inner wait ran the destroy: outer gone, main enabled\n"
                 "inner returned: outer gone, main disabled\nouter returned: main disabled\n"
                 "exit 0, values released\n",
                 0},
        // The wait returns with the dialog still open.
        Scenario{"quit-inside-modal",
                 "main created\ndialog created\nmodal wait returned, dialog enabled\nexit 0, values released\n", 0},
        Scenario{"reopen", "second open true, created 1 time(s)\nexit 0, values released\n", 0},
        Scenario{"dispatch",
                 "main created\nunbound: delivered 0 hasResult 0 result 0 refused 0\n"
                 "unknown control: delivered 0 hasResult 0 result 0 refused 0\n"
                 "no value: delivered 1 hasResult 0 result 0 refused 0\n"
                 "false: delivered 1 hasResult 1 result 0 refused 1\n"
                 "true: delivered 1 hasResult 1 result 1 refused 0\n"
                 "argument 7: delivered 1 hasResult 1 result 1 refused 0\nexit 0, values released\n",
                 0},
        Scenario{"fatal", "main created\nbox: 运行时出错!||错误信息：载入启动窗口失败| / 错误\n", 255}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
      std::string name = info.param.name;
      for (char& c : name) c = (c == '-') ? '_' : c;
      return name;
    });

}  // namespace
