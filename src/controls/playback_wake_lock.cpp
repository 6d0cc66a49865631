#include "controls/playback_wake_lock.h"

#include <webkit2/webkit2.h>

namespace vantelo::controls {

PlaybackWakeLock::PlaybackWakeLock(WebKitWebView* view) : view_(view), inhibit_("Playing live TV") {
  g_object_ref(view_);
  // The engine clears it on pause, on stop and when the page goes away.
  g_signal_connect(view_, "notify::is-playing-audio", G_CALLBACK(playingChanged), this);
}

PlaybackWakeLock::~PlaybackWakeLock() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

void PlaybackWakeLock::playingChanged(void* object, void*, void* data) {
  auto* self = static_cast<PlaybackWakeLock*>(data);
  self->inhibit_.hold(webkit_web_view_is_playing_audio(WEBKIT_WEB_VIEW(object)));
}

}  // namespace vantelo::controls
