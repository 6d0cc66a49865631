// What the page's <video> does, reported to /playback every half second and
// at each media event, for pages whose player library makes or wraps the
// element itself. Load it before the player: it notes what play() answers,
// whoever calls it. The fields are live-video.html's, plus the duration, the
// buffered ranges, ended, and the page time of the first frame shown (or
// ready to show).
(function () {
  'use strict';
  let playResult = 'none', failure = '', firstFrame = -1, watched = null;
  const realPlay = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    const promise = realPlay.call(this);
    if (promise) {
      promise.then(() => { playResult = 'ok'; report('play-ok'); },
                   (error) => { if (error.name !== 'AbortError') playResult = error.name; report('play-refused'); });
    }
    return promise;
  };
  window.addEventListener('error', (event) => { failure = String(event.message); report('script-error'); });

  function video() { return document.querySelector('video'); }

  function ranges(list) {
    const out = [];
    for (let i = 0; i < list.length; i++) out.push(list.start(i).toFixed(1) + '-' + list.end(i).toFixed(1));
    return out.join(' ');
  }

  function watch(element) {
    if (element === watched) return;
    watched = element;
    for (const name of ['playing', 'pause', 'waiting', 'error', 'stalled', 'ended'])
      element.addEventListener(name, () => report(name));
    const frame = () => {
      if (firstFrame >= 0) return;
      firstFrame = performance.now() / 1000;
      report('first-frame');
    };
    // This engine offers video frame callbacks but never calls them for media
    // from a MediaSource: the first frame also counts once it is ready to show.
    if (element.requestVideoFrameCallback) element.requestVideoFrameCallback(frame);
    if (element.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA) frame();
    else element.addEventListener('loadeddata', frame, {once: true});
  }

  // What a report says before the player has made its video.
  const NO_VIDEO = { currentTime: 0, paused: true, muted: false, volume: 0, readyState: 0, duration: NaN,
                     buffered: { length: 0 }, ended: false };

  function report(event) {
    const element = video();
    if (element) watch(element);
    const media = element || NO_VIDEO;
    const quality = media.getVideoPlaybackQuality ? media.getVideoPlaybackQuality() : {};
    const values = {
      event, time: media.currentTime, clock: performance.now() / 1000, paused: media.paused,
      muted: media.muted, volume: media.volume, ready: media.readyState, play: playResult,
      decoded: quality.totalVideoFrames || 0, dropped: quality.droppedVideoFrames || 0,
      fullscreen: document.fullscreenElement ? 1 : 0, failure, duration: media.duration,
      buffered: ranges(media.buffered), ended: media.ended, firstFrame,
    };
    fetch('/playback?' + new URLSearchParams(values)).catch(() => {});
  }
  setInterval(() => report('tick'), 500);
})();
