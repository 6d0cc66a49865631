#include "controls/unshowable_address.h"

#include <webkit2/webkit2.h>

#include <array>
#include <cstring>

namespace vantelo::controls {

namespace {

// The engine refused the main frame's address as one it cannot show (an
// unknown scheme, mailto:): no error page, the page stays.
gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer) {
  return g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI);
}

// A scheme the engine loads itself but that is no page of the site.
gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
  if (mainFrameShows(webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response)))) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

bool mainFrameShows(const char* address) {
  if (address == nullptr) return false;
  static constexpr std::array<const char*, 5> kShown = {"http:", "https:", "about:", "data:", "blob:"};
  for (const char* scheme : kShown) {
    if (g_ascii_strncasecmp(address, scheme, std::strlen(scheme)) == 0) return true;
  }
  return false;
}

void keepPageOnUnshowableAddress(WebKitWebView* view) {
  g_signal_connect(view, "load-failed", G_CALLBACK(loadFailed), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), nullptr);
}

}  // namespace vantelo::controls
