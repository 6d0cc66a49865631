#pragma once
#include "platform/screen_saver_inhibit.h"

typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

// Keeps the screen awake while a view plays sound (a live programme), and
// lets it sleep again once the page pauses or stops, or the view goes.
class PlaybackWakeLock {
 public:
  explicit PlaybackWakeLock(WebKitWebView* view);
  ~PlaybackWakeLock();
  PlaybackWakeLock(const PlaybackWakeLock&) = delete;
  PlaybackWakeLock& operator=(const PlaybackWakeLock&) = delete;

 private:
  static void playingChanged(void* object, void* property, void* data);

  WebKitWebView* view_;  // referenced
  platform::ScreenSaverInhibit inhibit_;
};

}  // namespace vantelo::controls
