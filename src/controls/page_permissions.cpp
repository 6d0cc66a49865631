/*
 * Connects three handlers with no data that answer every permission request, permission query and
 * print request of one view with a refusal.
 */
#include "controls/page_permissions.h"

#include <webkit2/webkit2.h>

namespace vantelo::controls {

namespace {

gboolean deny(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

gboolean answerDenied(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer) {
  webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

// TRUE marks the print signal handled, so the engine shows no print dialog.
gboolean refusePrint(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

}  // namespace

void refusePermissionsAndPrinting(WebKitWebView* view) {
  g_signal_connect(view, "permission-request", G_CALLBACK(deny), nullptr);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(answerDenied), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(refusePrint), nullptr);
}

}  // namespace vantelo::controls
