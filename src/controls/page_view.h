#pragma once
#include <gtkmm/widget.h>
#include <memory>
#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/control_event.h"
#include "controls/dialog_flood_guard.h"
#include "controls/load_failure_page.h"
#include "controls/page_context_menu.h"
#include "controls/page_downloads.h"
#include "controls/playback_wake_lock.h"
#include "controls/user_presses.h"

typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

class PageLoadRecovery;

// The five text sizes a page is shown at.
enum class TextSize { kSmallest, kSmaller, kMedium, kLarger, kLargest };

struct PageViewSettings {
  std::string url;
  bool silent = false;  // no dialog of the engine is ever shown
  TextSize textSize = TextSize::kMedium;
  LoadFailureWording failureWording;  // what the view says when its page will not load
};

// Hosts the web engine. Settings are applied once, at creation; navigation
// starts at once; the engine's notifications become the numbered events.
class PageView : public ControlWith<PageViewSettings> {
 public:
  enum class Event {
    kAboutToNavigate,
    kNavigated,
    kLoadStarted,
    kLoadProgress,
    kLoadFinished,
    kDocumentReady,
    kStatusTextChanged,
    kTitleChanged,
    kCommandStateChanged,
    kAboutToOpenWindow,
  };

  PageView(const PageViewSettings& settings, EventSink<Event> sink);
  ~PageView() override;

  Gtk::Widget& widget() override { return *widget_; }
  bool canTakeFocus() const override { return true; }
  bool needsNativeWindows() const override { return true; }
  bool paintsLate() const override { return true; }
  bool wantsLeaveReportedOutside() const override { return true; }
  void discard() override;

  // Called when the page asks for full screen (true) or leaves it (false).
  void setFullScreenHandler(FullScreenHandler handler) override { fullScreen_ = std::move(handler); }
  bool isFullScreen() const override { return isFullScreen_; }
  void leaveFullScreen() override;

  WebKitWebView* webView() const { return view_; }

  static double zoomForTextSize(TextSize size);

 private:
  struct Signals;
  WebKitWebView* view_ = nullptr;
  Gtk::Widget* widget_ = nullptr;
  EventSink<Event> sink_;
  bool silent_;
  bool isFullScreen_ = false;
  FullScreenHandler fullScreen_;
  std::shared_ptr<bool> alive_;
  bool discarded_ = false;
  DialogFloodGuard dialogFlood_;
  std::unique_ptr<PlaybackWakeLock> wakeLock_;
  std::unique_ptr<PageLoadRecovery> recovery_;  // a page that will not load comes back by itself
  std::unique_ptr<UserPresses> presses_;        // what the page may start the user's browser for
  std::unique_ptr<PageDownloads> downloads_;
  std::unique_ptr<PageContextMenu> contextMenu_;
};

}  // namespace vantelo::controls
