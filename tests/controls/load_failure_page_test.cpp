/*
 * Checks the three pieces of the load-failure page. classifyLoadError maps a GError's domain and
 * code to a LoadFailure, or to nullopt when no failure page is wanted. loadFailureMessage words a
 * failure with the server's name and, for HTTP errors, the status. loadFailurePageHtml builds the
 * page from the message, the shown region, the next retry time and the delay.
 */
#include "controls/load_failure_page.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

namespace vantelo::controls {
namespace {

// failure holds nullopt for errors that must not count as a page failure.
struct ErrorCase {
  const char* name;
  GQuark domain;
  int code;
  std::optional<LoadFailure> failure;
};

TEST(LoadFailurePage, TellsTheEnginesErrorsApart) {
  const std::vector<ErrorCase> cases = {
      {"refused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, LoadFailure::kRefused},
      {"network unreachable", G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, LoadFailure::kRefused},
      {"host unreachable", G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, LoadFailure::kRefused},
      {"name unknown", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, LoadFailure::kNotFound},
      {"name lookup failed", G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, LoadFailure::kNotFound},
      {"host not found", G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, LoadFailure::kNotFound},
      {"timed out", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, LoadFailure::kTimedOut},
      {"bad certificate", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, LoadFailure::kSecurity},
      {"handshake", G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, LoadFailure::kSecurity},
      {"connection closed", G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, LoadFailure::kOther},
      {"engine transport", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, LoadFailure::kOther},
      {"restricted port", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, LoadFailure::kOther},
      // No failure of the page: a newer load took over, or a policy stopped it.
      {"cancelled by the engine", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, std::nullopt},
      {"cancelled", G_IO_ERROR, G_IO_ERROR_CANCELLED, std::nullopt},
      {"policy", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, std::nullopt},
      {"unshowable address", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, std::nullopt},
      {"unshowable type", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, std::nullopt},
      {"handled by a plug-in", WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, std::nullopt},
  };
  // Every error carries the same message text, so only domain and code can decide each row. Each
  // GError is freed in the same round it was made.
  for (const ErrorCase& c : cases) {
    GError* error = g_error_new_literal(c.domain, c.code, "Could not connect");
    EXPECT_EQ(classifyLoadError(error), c.failure) << c.name;
    g_error_free(error);
  }
}

TEST(LoadFailurePage, SaysWhatFailedInPlainWords) {
  // status appears in the message only for kHttpStatus rows; the others pass 0.
  struct Case {
    LoadFailure failure;
    int status;
    const char* server;
    const char* message;
  };
  const std::vector<Case> cases = {
      {LoadFailure::kRefused, 0, "直播服务器", "无法连接到直播服务器"},
      {LoadFailure::kNotFound, 0, "直播服务器", "找不到直播服务器"},
      {LoadFailure::kTimedOut, 0, "直播服务器", "连接直播服务器超时"},
      {LoadFailure::kSecurity, 0, "直播服务器", "与直播服务器的安全连接失败"},
      {LoadFailure::kHttpStatus, 503, "直播服务器", "直播服务器出错（HTTP 503）"},
      {LoadFailure::kHttpStatus, 404, "节目表服务器", "节目表服务器出错（HTTP 404）"},
      {LoadFailure::kOther, 0, "节目表服务器", "与节目表服务器的连接中断"},
      {LoadFailure::kCrashed, 0, "直播服务器", "网页多次崩溃"},
  };
  for (const Case& c : cases) EXPECT_EQ(loadFailureMessage(c.failure, c.status, c.server), c.message);
}

TEST(LoadFailurePage, PutsTheMessageAndTheNextTryInTheShownRegion) {
  // The region {115, 24, 818, 473} is left, top, width and height, as the expected style string
  // shows. The 8-second delay appears in milliseconds as Date.now()+8000, and angle brackets in
  // the message must come out HTML-escaped.
  const std::string html = loadFailurePageHtml("无法连接到<直播>服务器", {115, 24, 818, 473}, "12:34:56", 8);
  EXPECT_NE(html.find("left:115px;top:24px;width:818px;height:473px"), std::string::npos);
  EXPECT_NE(html.find("<h1 id=\"message\">无法连接到&lt;直播&gt;服务器</h1>"), std::string::npos);
  EXPECT_NE(html.find("自动重试"), std::string::npos);
  EXPECT_NE(html.find("下次重试：12:34:56"), std::string::npos);
  EXPECT_NE(html.find("Date.now()+8000"), std::string::npos);

  // An empty region gives an overlay that fills the whole view instead of a placed box.
  const std::string whole = loadFailurePageHtml("x", {}, "00:00:02", 2);
  EXPECT_NE(whole.find("position:fixed;left:0;top:0;right:0;bottom:0"), std::string::npos);
}

}  // namespace
}  // namespace vantelo::controls
