// Plays the stream the page names, an HLS one with hls.js or (data-player
// "flv") an HTTP-FLV one with mpegts.js, with the config the page gives, and
// reports the <video>'s state to the test server every second:
// /media-state?t=...&start=... A stall is also told when it happens, with
// what was buffered then: /media-event?type=waiting&t=...
// data-placement puts the <video> where the page's script alone can reach
// it: in an open or closed shadow root, never in the document, or taken out
// of it once playing; "src-object" has the player attach its MediaSource
// as srcObject instead of by URL.
(function () {
  var video = document.getElementById("v");
  var script = document.currentScript;
  var config = JSON.parse(script.dataset.config || "{}");
  var placement = script.dataset.placement || "document";
  if (placement === "open-shadow" || placement === "closed-shadow") {
    var host = document.body.appendChild(document.createElement("div"));
    host.attachShadow({ mode: placement === "open-shadow" ? "open" : "closed" }).appendChild(video);
  } else if (placement === "never-inserted") {
    video.remove();
    video = document.createElement("video");
    video.muted = true;
    video.autoplay = true;
  } else if (placement === "src-object") {
    var made = new Map(), create = URL.createObjectURL, given = "";
    URL.createObjectURL = function (object) { var url = create.call(URL, object); made.set(url, object); return url; };
    Object.defineProperty(video, "src", {
      get: function () { return given; },
      set: function (url) { given = url; video.srcObject = made.get(url) || null; },
    });
  }
  var waiting = 0, playing = false, fatal = "", seekedTo = -1, command = "";
  if (script.dataset.player === "flv") {
    var player = mpegts.createPlayer({ type: "flv", isLive: true, url: new URL(script.dataset.src, location.href).href },
                                     config);
    player.on(mpegts.Events.ERROR, function (type, detail) { fatal = type + " " + detail; });
    player.attachMediaElement(video);
    player.load();
  } else {
    var hls = new Hls(config);
    hls.loadSource(script.dataset.src);
    hls.attachMedia(video);
    hls.on(Hls.Events.ERROR, function (_, data) { if (data.fatal) fatal = data.details; });
  }
  video.addEventListener("playing", function () {
    playing = true;
    // Taken out of the document, a media element pauses; played again, it
    // plays on with no tree at all.
    if (placement === "removed" && video.isConnected) {
      video.addEventListener("pause", function () { video.play(); }, { once: true });
      video.remove();
    }
  });
  // A stall once playing: the player ran out of media.
  video.addEventListener("waiting", function () {
    if (!playing) return;
    waiting++;
    var b = video.buffered;
    var ranges = [];
    for (var i = 0; i < b.length; i++) ranges.push(b.start(i).toFixed(2) + "-" + b.end(i).toFixed(2));
    fetch("/media-event?" + new URLSearchParams({ type: "waiting", t: video.currentTime, ranges: ranges.join(" ") }))
      .catch(function () {});
  });
  function report() {
    var b = video.buffered, q = video.getVideoPlaybackQuality();
    var state = {
      t: video.currentTime, start: b.length ? b.start(0) : -1, end: b.length ? b.end(b.length - 1) : -1,
      ranges: b.length, duration: video.duration, dropped: q.droppedVideoFrames, total: q.totalVideoFrames,
      waiting: waiting, playing: playing, paused: video.paused, ended: video.ended, fatal: fatal, seekedTo: seekedTo,
    };
    fetch("/media-state?" + new URLSearchParams(state)).catch(function () {});
    // The test asks for a seek ("seek-back 40", "seek-to 110") by serving /media-command.
    fetch("/media-command").then(function (r) { return r.text(); }).then(function (text) {
      var match = /^seek-(back|to) ([\d.]+)$/.exec(text);
      if (match && text !== command) {
        command = text;
        seekedTo = match[1] === "back" ? video.currentTime - Number(match[2]) : Number(match[2]);
        video.currentTime = seekedTo;
      }
    }).catch(function () {});
  }
  setInterval(report, 1000);
})();
