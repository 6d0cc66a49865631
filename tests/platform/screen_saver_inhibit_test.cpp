#include "platform/screen_saver_inhibit.h"

// gtest before the X11 headers, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>


namespace vantelo::platform {
namespace {

// Where the desktop has no screen saver service, the hold falls to the X
// server's own screen saver. The test gets an X server of its own, since it
// sets the saver to come on after one idle second, which would blank the
// screen under any other test sharing a display.
class OwnXServer {
 public:
  OwnXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    gchar* argv[] = {const_cast<gchar*>("Xvfb"), const_cast<gchar*>("-displayfd"), const_cast<gchar*>(fd.c_str()),
                     const_cast<gchar*>("-nolisten"), const_cast<gchar*>("tcp"), nullptr};
    const bool started = g_spawn_async(nullptr, argv, nullptr,
                                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_LEAVE_DESCRIPTORS_OPEN |
                                                                G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                       nullptr, nullptr, &pid_, nullptr);
    close(fds[1]);
    std::string number;
    char c;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~OwnXServer() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  const std::string& name() const { return name_; }

 private:
  GPid pid_ = 0;
  std::string name_;
};

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(ScreenSaverInhibit, WithoutADesktopServiceHoldsOffTheXScreenSaverUntilReleased) {
  static OwnXServer server;
  if (server.name().empty()) GTEST_SKIP() << "no Xvfb";
  g_setenv("DISPLAY", server.name().c_str(), TRUE);
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", TRUE);
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

  // A connection of its own, standing for the desktop: the idle time counts
  // for the whole server, the suspension only while its client holds it.
  Display* observer = XOpenDisplay(server.name().c_str());
  ASSERT_NE(observer, nullptr);
  XSetScreenSaver(observer, 1, 0, DontPreferBlanking, AllowExposures);
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  auto saverOn = [&] {
    XScreenSaverQueryInfo(observer, DefaultRootWindow(observer), info);
    return info->state == ScreenSaverOn;
  };
  auto idleMs = [&] {
    XScreenSaverQueryInfo(observer, DefaultRootWindow(observer), info);
    return info->idle;
  };
  // Activity turns the saver off; held, it stays off though the server sits
  // idle for three times the saver's time.
  auto heldThroughIdleness = [&](ScreenSaverInhibit& inhibit) {
    XResetScreenSaver(observer);
    XSync(observer, False);
    inhibit.hold(true);
    return inhibit.held() && waitFor([&] { return idleMs() > 3000; }, std::chrono::seconds(10)) && !saverOn();
  };
  ASSERT_TRUE(waitFor(saverOn, std::chrono::seconds(10))) << "the X server's screen saver never comes on";
  {
    ScreenSaverInhibit inhibit("test");
    EXPECT_TRUE(heldThroughIdleness(inhibit));
    inhibit.hold(false);
    EXPECT_FALSE(inhibit.held());
    EXPECT_TRUE(waitFor(saverOn, std::chrono::seconds(10))) << "released, the saver comes on again";
    EXPECT_TRUE(heldThroughIdleness(inhibit));
  }
  EXPECT_TRUE(waitFor(saverOn, std::chrono::seconds(10))) << "gone while held, the saver comes on again";
  XFree(info);
  XCloseDisplay(observer);
}

}  // namespace
}  // namespace vantelo::platform
