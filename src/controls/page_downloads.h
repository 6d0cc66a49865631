#pragma once
#include <deque>
#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace vantelo::controls {

// Whether a Content-Disposition header value asks for the body to be saved
// as a file rather than shown (null: no such header).
bool isAttachment(const char* contentDisposition);

// The program saves no file of a page's choosing: every download the
// engine starts in this context is cancelled before it is given a file.
void refuseEveryDownload(WebKitWebContext* context);

// What one view does with a page's downloads. A response the engine would
// save rather than show (a type it cannot show, or sent as an attachment) is
// refused before it becomes a download; a download the page starts itself
// (`<a download>`) is cancelled. Either one that the user asked for, by a
// press in the page whose navigation led to it, goes to the user's browser
// through handOver, which decides whether the press is still unanswered
// (the rule of new windows: one launch per press, web addresses only) and
// returns whether it handed the address over. Everything else is dropped.
//
// Construct before any other handler of the view's "decide-policy" is
// connected: it watches navigations that another handler settles.
class PageDownloads {
 public:
  using HandOver = std::function<bool(const std::string& address)>;

  PageDownloads(WebKitWebView* view, HandOver handOver);
  ~PageDownloads();
  PageDownloads(const PageDownloads&) = delete;
  PageDownloads& operator=(const PageDownloads&) = delete;

 private:
  struct Signals;
  void refused(const char* address);

  WebKitWebView* view_;
  HandOver handOver_;
  // Addresses navigated to as the result of the user's latest press,
  // redirects included.
  std::deque<std::string> pressedAddresses_;
};

}  // namespace vantelo::controls
