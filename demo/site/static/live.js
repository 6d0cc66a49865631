// Plays a channel's live stream in a <video>: HLS through hls.js (native HLS
// where Media Source Extensions are missing), HTTP-FLV through mpegts.js.
// Starts by itself with sound; only where the browser refuses that does it
// fall back to a muted start. What it does is reported to the server at
// /live/report every second, so a viewer's state can be watched from outside.
var PexaroLive = (function () {
  "use strict";

  function hasMse() {
    return !!(window.MediaSource || window.ManagedMediaSource || window.WebKitMediaSource);
  }

  // stream: {type: "hls"|"flv", src: URL}; options: {muted, onFail(reason)}.
  function play(video, stream, options) {
    options = options || {};
    var engine = null, failed = false;
    var status = { type: stream.type, src: stream.src, engine: "", state: "loading",
                   muted: !!options.muted, blocked: false, firstFrameMs: -1, error: "" };

    function fail(reason) {
      if (failed) return;
      failed = true;
      status.state = "error";
      status.error = String(reason);
      if (options.onFail) options.onFail(status.error);
    }

    // The first frame shown, where the engine tells (requestVideoFrameCallback);
    // the first "playing" event as well, for engines that never call back.
    status.playingMs = -1;
    if (video.requestVideoFrameCallback) video.requestVideoFrameCallback(function () {
      status.firstFrameMs = Math.round(performance.now());
    });
    video.addEventListener("playing", function () {
      status.state = "playing";
      if (status.playingMs < 0) status.playingMs = Math.round(performance.now());
    });
    video.addEventListener("pause", function () { status.state = "paused"; });
    video.addEventListener("waiting", function () { status.state = "waiting"; });
    video.addEventListener("error", function () {
      fail("media error " + (video.error ? video.error.code : "?"));
    });

    video.muted = !!options.muted;
    video.autoplay = true;
    video.playsInline = true;

    function start() {
      var p = video.play();
      if (p && p.catch) p.catch(function (e) {
        if (e && e.name === "NotAllowedError" && !video.muted) {
          // The browser wants a click before sound: start silent instead.
          status.blocked = true;
          video.muted = true;
          video.play().catch(function () {});
        }
      });
    }

    if (stream.type === "flv") {
      if (window.mpegts && mpegts.isSupported()) {
        status.engine = "mpegts.js";
        engine = mpegts.createPlayer({ type: "flv", isLive: true, url: stream.src },
                                     { enableStashBuffer: false, liveBufferLatencyChasing: true });
        engine.on(mpegts.Events.ERROR, function (type, detail) { fail(type + " " + detail); });
        engine.attachMediaElement(video);
        engine.load();
        start();
      } else {
        fail("no MSE for FLV");
      }
    } else if (window.Hls && Hls.isSupported()) {
      status.engine = "hls.js";
      engine = new Hls({ liveSyncDurationCount: 2, maxBufferLength: 10, backBufferLength: 10 });
      engine.on(Hls.Events.ERROR, function (event, data) {
        if (!data.fatal) return;
        if (data.type === Hls.ErrorTypes.MEDIA_ERROR) engine.recoverMediaError();
        else fail(data.type + " " + data.details);
      });
      engine.on(Hls.Events.MANIFEST_PARSED, start);
      engine.loadSource(stream.src);
      engine.attachMedia(video);
    } else if (video.canPlayType("application/vnd.apple.mpegurl")) {
      status.engine = "native";
      video.src = stream.src;
      start();
    } else {
      fail(hasMse() ? "hls.js missing" : "no MSE and no native HLS");
    }

    function snapshot() {
      var q = video.getVideoPlaybackQuality ? video.getVideoPlaybackQuality() : null;
      status.currentTime = video.currentTime;
      status.paused = video.paused;
      status.muted = video.muted;
      status.decoded = q ? q.totalVideoFrames : (video.webkitDecodedFrameCount || -1);
      status.dropped = q ? q.droppedVideoFrames : (video.webkitDroppedFrameCount || -1);
      status.wall = performance.now() / 1000;
      return status;
    }

    var reporter = setInterval(function () {
      var s = snapshot(), q = [];
      for (var k in s) q.push(encodeURIComponent(k) + "=" + encodeURIComponent(s[k]));
      fetch("/live/report?" + q.join("&"), { cache: "no-store" }).catch(function () {});
    }, 1000);

    return {
      status: snapshot,
      toggle: function () { if (video.paused) video.play(); else video.pause(); },
      destroy: function () {
        clearInterval(reporter);
        if (engine) engine.destroy();
        engine = null;
      }
    };
  }

  return { play: play };
})();
