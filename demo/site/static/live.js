// Plays a channel's live stream in the player box with one of the web players
// live-TV sites use: HLS through hls.js or video.js, DASH through
// shaka-player or dash.js, HTTP-FLV through mpegts.js, flv.js or xgplayer.
// Each player is used as its documentation sets it up, under the page's own
// controls, and its script is loaded only when a channel asks for it.
// Starts by itself with sound; only where the browser refuses that does it
// fall back to a muted start. What it does is reported to the server at
// /live/report every second, so a viewer's state can be watched from outside.
var PexaroLive = (function () {
  "use strict";

  var VENDOR = new URL("vendor/", document.currentScript.src).href;

  function hasMse() {
    return !!(window.MediaSource || window.ManagedMediaSource || window.WebKitMediaSource);
  }

  function load(file) {
    return new Promise(function (resolve, reject) {
      var found = document.querySelector('[data-vendor="' + file + '"]');
      if (found) { found.loaded.then(resolve, reject); return; }
      var element;
      if (/\.css$/.test(file)) {
        element = document.createElement("link");
        element.rel = "stylesheet";
        element.href = VENDOR + file;
      } else {
        element = document.createElement("script");
        element.src = VENDOR + file;
        element.async = false;  // in order: a plug-in after its player
      }
      element.setAttribute("data-vendor", file);
      element.loaded = new Promise(function (done, failed) {
        element.onload = done;
        element.onerror = function () { failed(new Error("cannot load " + file)); };
      });
      element.loaded.then(resolve, reject);
      document.head.appendChild(element);
    });
  }

  // flv.js and its successor mpegts.js share one interface; library() gives
  // the global the script defines once loaded.
  function flvStyle(file, library, config) {
    return {
      type: "flv", files: [file],
      start: function (video, src, on) {
        var lib = library();
        if (!lib.isSupported()) throw new Error("no MSE for FLV");
        var player = lib.createPlayer({ type: "flv", isLive: true, url: src }, config);
        player.on(lib.Events.ERROR, function (type, detail) { on.fail(type + " " + detail); });
        player.attachMediaElement(video);
        player.load();
        on.started();
        return { media: video, destroy: function () { player.destroy(); } };
      }
    };
  }

  // Each player: the stream type it plays, its files under vendor/, and how
  // it starts on the page's <video> (or in the box, for xgplayer, which makes
  // its own). start(video, src, on) gets on.started(), on.fail(reason) and
  // on.warn(what) to call, and returns {media, destroy}.
  var PLAYERS = {
    "hls.js": {
      type: "hls", files: ["hls.js-1.7.4/hls.min.js"],
      start: function (video, src, on) {
        if (!Hls.isSupported()) {
          if (!video.canPlayType("application/vnd.apple.mpegurl")) throw new Error("no MSE and no native HLS");
          video.src = src;  // the browser's own HLS
          on.started();
          return { media: video, destroy: function () { video.removeAttribute("src"); video.load(); } };
        }
        var hls = new Hls({ liveSyncDurationCount: 2, maxBufferLength: 10, backBufferLength: 10 });
        hls.on(Hls.Events.ERROR, function (event, data) {
          if (!data.fatal) return;
          if (data.type === Hls.ErrorTypes.MEDIA_ERROR) hls.recoverMediaError();
          else on.fail(data.type + " " + data.details);
        });
        hls.on(Hls.Events.MANIFEST_PARSED, on.started);
        hls.loadSource(src);
        hls.attachMedia(video);
        return { media: video, destroy: function () { hls.destroy(); } };
      }
    },
    "video.js": {
      type: "hls", files: ["video.js-8.24.2/video-js.min.css", "video.js-8.24.2/video.min.js"],
      start: function (video, src, on) {
        var player = videojs(video, { autoplay: true, controls: false, preload: "auto", width: 568, height: 320,
                                      bigPlayButton: false, loadingSpinner: false, errorDisplay: false });
        player.on("error", function () { on.fail("video.js " + (player.error() ? player.error().message : "")); });
        player.src({ src: src, type: "application/x-mpegURL" });
        return { media: video, destroy: function () { player.dispose(); } };
      }
    },
    "shaka-player": {
      type: "dash", files: ["shaka-player-5.2.12/shaka-player.compiled.js"],
      start: function (video, src, on) {
        shaka.polyfill.installAll();
        if (!shaka.Player.isBrowserSupported()) throw new Error("shaka-player: browser not supported");
        var player = new shaka.Player();
        // Recoverable errors (a segment that failed once) shaka handles itself.
        player.addEventListener("error", function (event) {
          if (event.detail.severity === shaka.util.Error.Severity.CRITICAL) on.fail("shaka " + event.detail.code);
          else on.warn("shaka " + event.detail.code);
        });
        player.attach(video).then(function () { return player.load(src); }).then(on.started, function (error) {
          on.fail("shaka " + (error && error.code));
        });
        return { media: video, destroy: function () { player.destroy(); } };
      }
    },
    "dash.js": {
      type: "dash", files: ["dash.js-5.2.1/dash.all.min.js"],
      start: function (video, src, on) {
        var player = dashjs.MediaPlayer().create();
        // dash.js reports errors it gets over too: a clock sync with its
        // default time server that fails (no internet, or the server has
        // none) comes within a second and it plays on the local clock. Only
        // a manifest it cannot load or read, or no media source, ends it.
        var FATAL = [10, 11, 23];  // manifest parsing, manifest loading, MediaSource capability
        player.on(dashjs.MediaPlayer.events.ERROR, function (event) {
          var error = event.error || {};
          if (FATAL.indexOf(error.code) >= 0) on.fail("dash.js " + (error.message || error.code));
          else on.warn("dash.js " + error.code + " " + (error.message || ""));
        });
        player.initialize(video, src, true);
        return { media: video, destroy: function () { player.destroy(); } };
      }
    },
    "mpegts.js": flvStyle("mpegts.js-1.8.2/mpegts.js", function () { return mpegts; },
                          { enableStashBuffer: false, liveBufferLatencyChasing: true }),
    "flv.js": flvStyle("flv.js-1.6.2/flv.min.js", function () { return flvjs; }),
    "xgplayer": {
      type: "flv", files: ["xgplayer-3.0.26/xgplayer.min.css", "xgplayer-3.0.26/xgplayer.min.js",
                           "xgplayer-flv-3.0.24/xgplayer-flv.min.js"],
      start: function (video, src, on) {
        // xgplayer draws into a box of its own, with its own <video>: it takes
        // the place of the page's.
        var box = document.createElement("div");
        box.className = "xg-box";
        video.parentNode.insertBefore(box, video);
        video.style.display = "none";
        var player = new Player({ el: box, url: src, isLive: true, autoplay: true, width: 568, height: 320,
                                  controls: false, plugins: [FlvPlayer] });
        player.on("error", function (error) { on.fail("xgplayer " + (error && (error.message || error.errorType))); });
        return { media: player.media, destroy: function () { player.destroy(); box.remove(); video.style.display = ""; } };
      }
    }
  };

  // The player a stream type gets when the channel names none.
  var DEFAULT_PLAYER = { hls: "hls.js", dash: "shaka-player", flv: "mpegts.js" };

  // stream: {player (a key of PLAYERS, optional), type: "hls"|"dash"|"flv", src};
  // options: {muted, onFail(reason), onPaused(paused)}.
  function play(video, stream, options) {
    options = options || {};
    var name = PLAYERS[stream.player] ? stream.player : DEFAULT_PLAYER[stream.type];
    var player = PLAYERS[name];
    var engine = null, media = video, failed = false, reporter = 0;
    var status = { page: Math.random().toString(36).slice(2, 10), type: stream.type, src: stream.src, engine: name,
                   state: "loading", muted: !!options.muted, blocked: false, firstFrameMs: -1, playingMs: -1,
                   error: "", warning: "" };

    function fail(reason) {
      if (failed) return;
      failed = true;
      status.state = "error";
      status.error = String(reason);
      send();  // the failure reaches the server before the page stops reporting
      // Later, never inside play(): the page's handler may use what play() returns.
      if (options.onFail) setTimeout(function () { options.onFail(status.error); }, 0);
    }

    // The first frame shown, where the engine tells (requestVideoFrameCallback);
    // the first "playing" event as well, for engines that never call back.
    function watch(element) {
      if (element.requestVideoFrameCallback) element.requestVideoFrameCallback(function () {
        status.firstFrameMs = Math.round(performance.now());
      });
      element.addEventListener("playing", function () {
        status.state = "playing";
        if (status.playingMs < 0) status.playingMs = Math.round(performance.now());
        if (options.onPaused) options.onPaused(false);
      });
      element.addEventListener("pause", function () {
        status.state = "paused";
        if (options.onPaused) options.onPaused(true);
      });
      element.addEventListener("waiting", function () { status.state = "waiting"; });
      element.addEventListener("error", function () {
        fail("media error " + (element.error ? element.error.code : "?"));
      });
    }

    function start() {
      var p = media.play();
      if (p && p.catch) p.catch(function (e) {
        if (e && e.name === "NotAllowedError" && !media.muted) {
          // The browser wants a click before sound: start silent instead.
          status.blocked = true;
          media.muted = true;
          media.play().catch(function () {});
        }
      });
    }

    video.muted = !!options.muted;
    video.autoplay = true;
    video.playsInline = true;

    if (!player || player.type !== stream.type) {
      fail("no player " + stream.player + " for " + stream.type);
    } else if (!hasMse() && name !== "hls.js") {
      fail("no MSE for " + name);
    } else {
      Promise.all(player.files.map(load)).then(function () {
        if (failed) return;
        engine = player.start(video, stream.src, { started: start, fail: fail, warn: function (what) {
          status.warning = what;  // an error the player gets over, for /live/status
        } });
        media = engine.media;
        media.muted = !!options.muted;
        watch(media);
      }).catch(fail);
    }

    function snapshot() {
      var q = media.getVideoPlaybackQuality ? media.getVideoPlaybackQuality() : null;
      status.currentTime = media.currentTime;
      status.paused = media.paused;
      status.muted = media.muted;
      status.decoded = q ? q.totalVideoFrames : (media.webkitDecodedFrameCount || -1);
      status.dropped = q ? q.droppedVideoFrames : (media.webkitDroppedFrameCount || -1);
      status.wall = performance.now() / 1000;
      return status;
    }

    function send() {
      var s = snapshot(), q = [];
      for (var k in s) q.push(encodeURIComponent(k) + "=" + encodeURIComponent(s[k]));
      fetch("/live/report?" + q.join("&"), { cache: "no-store" }).catch(function () {});
    }
    reporter = setInterval(send, 1000);

    return {
      status: snapshot,
      toggle: function () { if (media.paused) media.play(); else media.pause(); },
      destroy: function () {
        clearInterval(reporter);
        if (engine) {
          try { engine.destroy(); } catch (e) { /* a player that failed half-way */ }
        }
        engine = null;
      }
    };
  }

  return { play: play, players: Object.keys(PLAYERS) };
})();
