/*
 * Keeps a view's pages from saving downloads, and passes the ones the user asked for to handOver.
 * decidePolicy records the address of each user-gesture navigation in pressedAddresses_, and each
 * button or key press on the view clears that list. A response the engine would save is ignored
 * there, and a download that starts anyway is caught from the context's download-started. Both
 * paths end in refused, which forwards only an address found in the list.
 */
#include "controls/page_downloads.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstring>

namespace vantelo::controls {

namespace {

// A page may navigate many frames on one press; the first few are enough to
// recognise the one that led to a download.
constexpr std::size_t kMaxPressedAddresses = 32;

// It is connected with no data, so it cancels downloads of every view that shares the context.
void cancel(WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }

}  // namespace

bool isAttachment(const char* contentDisposition) {
  if (contentDisposition == nullptr) return false;
  const char* type = contentDisposition;
  while (*type == ' ' || *type == '\t') ++type;
  const std::size_t length = std::strlen("attachment");
  if (g_ascii_strncasecmp(type, "attachment", length) != 0) return false;
  const char after = type[length];
  return after == '\0' || after == ';' || after == ' ' || after == '\t';
}

void refuseEveryDownload(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(cancel), nullptr);
}

struct PageDownloads::Signals {
  static PageDownloads* self(gpointer data) { return static_cast<PageDownloads*>(data); }

  static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    PageDownloads* downloads = self(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      auto& pressed = downloads->pressedAddresses_;
      // Past the cap, further addresses of the same press are not recorded, so a download reached
      // from them is dropped.
      if (webkit_navigation_action_is_user_gesture(action) && pressed.size() < kMaxPressedAddresses) {
        pressed.emplace_back(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
      }
      // FALSE lets the view's later handlers settle the navigation; this one only watches.
      return FALSE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    SoupMessageHeaders* headers =
        webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(response));
    const bool saved =
        !webkit_response_policy_decision_is_mime_type_supported(response) ||
        (headers != nullptr && isAttachment(soup_message_headers_get_one(headers, "Content-Disposition")));
    if (!saved) return FALSE;
    const std::string address = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    webkit_policy_decision_ignore(decision);
    downloads->refused(address.c_str());
    return TRUE;
  }

  static gboolean pressed(GtkWidget*, GdkEvent*, gpointer data) {
    self(data)->pressedAddresses_.clear();
    // FALSE lets the press still reach the page.
    return FALSE;
  }

  static void downloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    PageDownloads* downloads = self(data);
    // The context's signal fires for downloads of every view using it, so only this view's are
    // taken.
    if (webkit_download_get_web_view(download) != downloads->view_) return;
    downloads->refused(webkit_uri_request_get_uri(webkit_download_get_request(download)));
  }
};

PageDownloads::PageDownloads(WebKitWebView* view, HandOver handOver) : view_(view), handOver_(std::move(handOver)) {
  g_object_ref(view_);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(Signals::pressed), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(Signals::pressed), this);
  g_signal_connect(webkit_web_view_get_context(view_), "download-started", G_CALLBACK(Signals::downloadStarted), this);
}

PageDownloads::~PageDownloads() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_context(view_), this);
  g_object_unref(view_);
}

void PageDownloads::refused(const char* address) {
  if (address == nullptr) return;
  if (std::find(pressedAddresses_.begin(), pressedAddresses_.end(), address) == pressedAddresses_.end()) return;
  // The list is cleared once the address is handed over, so later addresses of the same press
  // cannot launch a second time.
  if (handOver_(address)) pressedAddresses_.clear();
}

}  // namespace vantelo::controls
