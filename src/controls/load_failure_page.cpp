#include "controls/load_failure_page.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string_view>

namespace vantelo::controls {

namespace {

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::optional<LoadFailure> classifyLoadError(const GError* error) {
  if (error == nullptr) return LoadFailure::kOther;
  if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) return std::nullopt;
  // A load the program or the engine stopped by decision (an address no
  // view can show, a refused response) is no failure of the network: the
  // page stays, and trying again would only repeat the refusal. A
  // restricted port is a refusal that names the site's own address, so it
  // counts as a failure to tell the user about.
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT)) {
    return LoadFailure::kOther;
  }
  if (error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_PLUGIN_ERROR) return std::nullopt;
  if (error->domain == G_TLS_ERROR) return LoadFailure::kSecurity;
  if (error->domain == G_RESOLVER_ERROR) return LoadFailure::kNotFound;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CANCELLED: return std::nullopt;
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return LoadFailure::kRefused;
      case G_IO_ERROR_HOST_NOT_FOUND: return LoadFailure::kNotFound;
      case G_IO_ERROR_TIMED_OUT: return LoadFailure::kTimedOut;
      default: return LoadFailure::kOther;
    }
  }
  return LoadFailure::kOther;
}

std::string loadFailureMessage(LoadFailure failure, int httpStatus, const std::string& server) {
  switch (failure) {
    case LoadFailure::kRefused: return "无法连接到" + server;
    case LoadFailure::kNotFound: return "找不到" + server;
    case LoadFailure::kTimedOut: return "连接" + server + "超时";
    case LoadFailure::kSecurity: return "与" + server + "的安全连接失败";
    case LoadFailure::kHttpStatus: return server + "出错（HTTP " + std::to_string(httpStatus) + "）";
    case LoadFailure::kCrashed: return "网页多次崩溃";
    case LoadFailure::kOther: break;
  }
  return "与" + server + "的连接中断";
}

std::string loadFailurePageHtml(const std::string& message, const PageRegion& shown, const std::string& nextTryClock,
                                int secondsToNextTry) {
  // The box covers the shown region, or the whole view when none is given;
  // the rest of the page is the same dark colour, so no white shows anywhere.
  const bool whole = shown.width <= 0 || shown.height <= 0;
  const std::string box = whole ? std::string("position:fixed;left:0;top:0;right:0;bottom:0")
                                : "position:absolute;left:" + std::to_string(shown.x) +
                                      "px;top:" + std::to_string(shown.y) + "px;width:" + std::to_string(shown.width) +
                                      "px;height:" + std::to_string(shown.height) + "px";
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>";
  appendEscaped(html, message);
  html +=
      "</title><style>"
      "html,body{margin:0;background:#202428;color:#eceff1;overflow:hidden;"
      "font-family:\"Noto Sans CJK SC\",\"WenQuanYi Micro Hei\",sans-serif}"
      "#box{" +
      box +
      ";display:flex;flex-direction:column;align-items:center;justify-content:center;"
      "text-align:center;box-sizing:border-box;padding:16px}"
      "#message{font-size:24px;font-weight:bold;margin:0 0 14px}"
      "p{font-size:16px;margin:4px 0;color:#b0bec5}"
      "</style></head><body><div id=\"box\"><h1 id=\"message\">";
  appendEscaped(html, message);
  html += "</h1><p id=\"retry\">程序会自动重试，无需任何操作。</p><p id=\"next\">下次重试：";
  appendEscaped(html, nextTryClock);
  html +=
      "<span id=\"left\"></span></p></div><script>"
      "(function(){var end=Date.now()+" +
      std::to_string(secondsToNextTry * 1000) +
      ";"
      "var left=document.getElementById('left');"
      "function tick(){var s=Math.ceil((end-Date.now())/1000);"
      "if(s>0){left.textContent='（'+s+' 秒后）';setTimeout(tick,250);}else{left.textContent='（正在重试…）';}}"
      "tick();})();</script></body></html>";
  return html;
}

}  // namespace vantelo::controls
