#include "platform/open_web_address.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/private_files.h"

namespace vantelo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const fs::path& path, const std::string& content, bool executable = false) {
  std::ofstream(path, std::ios::binary) << content;
  if (executable) fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 20s) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Processes whose parent is this one, finished (zombie) or not.
int childProcessCount() {
  int count = 0;
  const std::string self = std::to_string(getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...; comm may hold spaces, so read after ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self) ++count;
  }
  return count;
}

// A desktop whose default http/https handler is a recorder of ours, reached
// through the real xdg-open. xdg-open takes its generic path here: the
// desktop is named X-Generic, so it asks xdg-mime for the x-scheme-handler
// default, which only the temporary XDG folders answer. An xdg-open shim
// placed first on PATH notes every start before running the real one.
class DesktopOpen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gchar* real = g_find_program_in_path("xdg-open");
    if (real == nullptr) return;
    realXdgOpen_ = real;
    g_free(real);

    char pattern[] = "/tmp/vantelo-desktop-XXXXXX";
    root_ = g_mkdtemp(pattern);
    for (const char* dir : {"bin", "config", "config-dirs", "data/applications", "data-dirs", "records"}) {
      fs::create_directories(root_ / dir);
    }
    writeFile(root_ / "bin/recorder",
              "#!/bin/sh\n"
              "# Stands in for the browser: keeps the address it is handed, byte for byte.\n"
              "if [ -n \"$VANTELO_TEST_GATE\" ]; then\n"
              "  tries=0\n"
              "  while [ ! -e \"$VANTELO_TEST_GATE\" ] && [ $tries -lt 600 ]; do sleep 0.05; tries=$((tries + 1)); done\n"
              "fi\n"
              "umask > \"$VANTELO_TEST_RECORD.mask\"\n"
              "printf '%s' \"$1\" > \"$VANTELO_TEST_RECORD.part\" && mv \"$VANTELO_TEST_RECORD.part\" \"$VANTELO_TEST_RECORD\"\n",
              true);
    writeFile(root_ / "bin/fallback-browser",
              "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (root_ / "fallback.log").string() + "\"\n", true);
    writeFile(root_ / "bin/xdg-open",
              "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + spawnLog().string() + "\"\nexec " + realXdgOpen_ +
                  " \"$@\"\n",
              true);
    writeFile(root_ / "data/applications/vantelo-test-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Vantelo test recorder\nExec=" +
                  (root_ / "bin/recorder").string() +
                  " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    writeFile(root_ / "config/mimeapps.list",
              "[Default Applications]\n"
              "x-scheme-handler/http=vantelo-test-recorder.desktop\n"
              "x-scheme-handler/https=vantelo-test-recorder.desktop\n");

    setenv("PATH", ((root_ / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root_ / "config-dirs").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "data-dirs").c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "X-Generic", 1);
    for (const char* name : {"KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                             "DESKTOP_SESSION", "XDG_MENU_PREFIX", "VANTELO_TEST_GATE"}) {
      unsetenv(name);
    }
    // If the handler lookup failed, xdg-open would try $BROWSER next.
    setenv("BROWSER", (root_ / "bin/fallback-browser").c_str(), 1);
    // xdg-open only asks for scheme handlers in a graphical session, which it
    // recognises by DISPLAY being set; no X connection is made.
    if (std::getenv("DISPLAY") == nullptr) setenv("DISPLAY", ":0", 1);
  }

  static void TearDownTestSuite() {
    if (!root_.empty()) fs::remove_all(root_);
  }

  void SetUp() override {
    if (realXdgOpen_.empty()) GTEST_SKIP() << "needs xdg-open";
    gchar* output = nullptr;
    const gchar* argv[] = {"xdg-mime", "query", "default", "x-scheme-handler/http", nullptr};
    g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &output,
                 nullptr, nullptr, nullptr);
    const std::string handler = output != nullptr ? output : "";
    g_free(output);
    ASSERT_EQ(handler, "vantelo-test-recorder.desktop\n") << "the test desktop is not set up";
  }

  static fs::path spawnLog() { return root_ / "spawn.log"; }

  // A fresh record file for the next address handed to the recorder.
  fs::path expectRecord() {
    const fs::path record = root_ / "records" / std::to_string(++records_);
    setenv("VANTELO_TEST_RECORD", record.c_str(), 1);
    return record;
  }

  static inline fs::path root_;
  static inline std::string realXdgOpen_;
  static inline int records_ = 0;
};

struct DeliveryCase {
  const char* name;
  std::string address;
  std::string delivered;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

class DesktopOpenDelivers : public DesktopOpen, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(DesktopOpenDelivers, TheHandlerGetsTheAddressByteForByte) {
  const fs::path record = expectRecord();
  openWebAddress(GetParam().address);
  ASSERT_TRUE(waitFor([&] { return fs::exists(record); })) << "the handler was never run";
  EXPECT_EQ(readFile(record), GetParam().delivered);
  EXPECT_FALSE(fs::exists(root_ / "fallback.log")) << readFile(root_ / "fallback.log");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DesktopOpenDelivers,
    ::testing::Values(
        DeliveryCase{"InstallerNotPercentEncoded", "http://127.0.0.1:18080/uploads/soft/安装Vantelo软件.rar",
                     "http://127.0.0.1:18080/uploads/soft/安装Vantelo软件.rar"},
        DeliveryCase{"BareHostAsHttp", "tv.example.org", "http://tv.example.org"},
        DeliveryCase{"BareHostAndPortAsHttp", "127.0.0.1:8080", "http://127.0.0.1:8080"},
        DeliveryCase{"HttpsWithQueryUnchanged", "https://x.example/?a=1&b=2", "https://x.example/?a=1&b=2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused addresses start nothing. A web address handed over afterwards
// shows the desktop was reached at all, and only by it.
TEST_F(DesktopOpen, RefusedAddressesNeverReachTheDesktop) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "foo:bar", "-x"}) {
    openWebAddress(address);
  }
  const fs::path record = expectRecord();
  openWebAddress("http://sentinel.example/");
  ASSERT_TRUE(waitFor([&] { return fs::exists(record); }));
  EXPECT_EQ(readFile(spawnLog()), "http://sentinel.example/\n");
}

// The program keeps its own new files private; the browser it starts must
// not inherit that, or the user's downloads would be shut to everyone else.
TEST_F(DesktopOpen, TheBrowserGetsTheUsersFileMask) {
  const mode_t before = ::umask(022);
  keepNewFilesPrivate();
  const fs::path record = expectRecord();
  openWebAddress("http://mask.example/");
  const bool ran = waitFor([&] { return fs::exists(record); });
  ::umask(before);
  ASSERT_TRUE(ran) << "the handler was never run";
  EXPECT_EQ(readFile(record.string() + ".mask"), "0022\n");
}

// The handler holds until the test opens its gate, so an openWebAddress that
// waited for it would only come back after the handler gave up and wrote.
TEST_F(DesktopOpen, ReturnsWithoutWaitingAndLeavesNoChildBehind) {
  const fs::path gate = root_ / "gate";
  setenv("VANTELO_TEST_GATE", gate.c_str(), 1);
  const fs::path record = expectRecord();

  openWebAddress("http://x.example/");
  const bool handlerHadWritten = fs::exists(record);
  writeFile(gate, "");
  unsetenv("VANTELO_TEST_GATE");

  EXPECT_FALSE(handlerHadWritten) << "openWebAddress waited for the handler";
  ASSERT_TRUE(waitFor([&] { return fs::exists(record); }));
  EXPECT_TRUE(waitFor([] { return childProcessCount() == 0; })) << "a child process was left unreaped";
}

}  // namespace
}  // namespace vantelo::platform
