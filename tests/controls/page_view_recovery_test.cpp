#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "controls/page_view.h"
#include "controls_test_support.h"

namespace vantelo::controls {
namespace {

// A real HTTP server on 127.0.0.1 that answers every request with one page;
// until started, its port refuses connections.
class LoopbackSite {
 public:
  LoopbackSite() {
    GSocketListener* probe = g_socket_listener_new();
    port_ = g_socket_listener_add_any_inet_port(probe, nullptr, nullptr);
    g_socket_listener_close(probe);
    g_object_unref(probe);
  }
  ~LoopbackSite() {
    if (service_ != nullptr) {
      g_socket_service_stop(service_);
      g_socket_listener_close(G_SOCKET_LISTENER(service_));
      g_object_unref(service_);
    }
  }
  std::string address(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/live.html";
  }
  bool start() {
    // Answers on threads of its own: the engine may open a connection and
    // send nothing on it, which must not hold up the loop.
    service_ = g_threaded_socket_service_new(4);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* where = g_inet_socket_address_new(loopback, port_);
    const bool ok = g_socket_listener_add_address(G_SOCKET_LISTENER(service_), where, G_SOCKET_TYPE_STREAM,
                                                  G_SOCKET_PROTOCOL_TCP, nullptr, nullptr, nullptr);
    g_object_unref(where);
    g_object_unref(loopback);
    g_signal_connect(service_, "run", G_CALLBACK(answer), this);
    return ok;
  }
  int requests() const { return requests_; }

 private:
  static gboolean answer(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
    char request[4096];
    if (g_input_stream_read(g_io_stream_get_input_stream(G_IO_STREAM(connection)), request, sizeof request, nullptr,
                            nullptr) <= 0) {
      return TRUE;
    }
    ++static_cast<LoopbackSite*>(data)->requests_;
    const std::string body = "<html><head><title>live</title></head><body>live</body></html>";
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), reply.data(), reply.size(),
                              nullptr, nullptr, nullptr);
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }

  guint16 port_ = 0;
  GSocketService* service_ = nullptr;
  std::atomic<int> requests_ = 0;
};

std::string title(PageView& view) {
  const char* text = webkit_web_view_get_title(view.webView());
  return text != nullptr ? text : "";
}

// The window that holds a view must not learn of the program's own failure
// page or of its tries: it sees the load it asked for start, then nothing
// until the page is there.
TEST(PageViewRecovery, TheWindowSeesNothingOfTheFailurePageOrTheTries) {
  if (!test::displayReady()) GTEST_SKIP() << "no X display";
  LoopbackSite site;
  std::vector<PageView::Event> events;
  test::HostWindow host(400, 300);
  PageView view(PageViewSettings{site.address(), true, TextSize::kMedium, {{}, "直播服务器"}},
                [&](PageView::Event event, const EventArgs&) {
                  events.push_back(event);
                  return DispatchResult{};
                });
  host.place(view.widget(), 0, 0, 400, 300);
  ASSERT_TRUE(host.show());

  ASSERT_TRUE(test::waitUntil([&] { return title(view) == "无法连接到直播服务器"; }, std::chrono::seconds(20)));
  const std::vector<PageView::Event> failed = events;
  EXPECT_EQ(std::count(failed.begin(), failed.end(), PageView::Event::kAboutToNavigate), 1);
  for (PageView::Event hidden : {PageView::Event::kNavigated, PageView::Event::kTitleChanged, PageView::Event::kDocumentReady}) {
    EXPECT_EQ(std::count(failed.begin(), failed.end(), hidden), 0) << static_cast<int>(hidden);
  }

  ASSERT_TRUE(site.start());
  ASSERT_TRUE(test::waitUntil([&] { return title(view) == "live"; }, std::chrono::seconds(30)));
  ASSERT_TRUE(test::waitUntil([&] {
    return std::count(events.begin(), events.end(), PageView::Event::kDocumentReady) == 1;
  }));
  EXPECT_EQ(std::count(events.begin(), events.end(), PageView::Event::kNavigated), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), PageView::Event::kAboutToNavigate), 1);
  EXPECT_EQ(site.requests(), 1);
}

// The engine's errors reach the user in plain words: here a secure connection
// to a server that speaks plain HTTP.
TEST(PageViewRecovery, ASecureConnectionThatFailsIsCalledSo) {
  if (!test::displayReady()) GTEST_SKIP() << "no X display";
  LoopbackSite site;
  ASSERT_TRUE(site.start());
  test::HostWindow host(400, 300);
  PageView view(PageViewSettings{site.address("https"), true, TextSize::kMedium, {{}, "直播服务器"}}, {});
  host.place(view.widget(), 0, 0, 400, 300);
  ASSERT_TRUE(host.show());
  EXPECT_TRUE(test::waitUntil([&] { return title(view) == "与直播服务器的安全连接失败"; }, std::chrono::seconds(20)))
      << title(view);
}

}  // namespace
}  // namespace vantelo::controls
