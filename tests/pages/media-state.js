// Plays the HLS stream the page names with hls.js at its default settings
// (a live site's usual player) and reports the <video>'s state to the test
// server every second: /media-state?t=...&start=...
(function () {
  var video = document.getElementById("v");
  var script = document.currentScript;
  var hls = new Hls(JSON.parse(script.dataset.config || "{}"));
  hls.loadSource(script.dataset.src);
  hls.attachMedia(video);
  var waiting = 0, playing = false, fatal = "", seekedTo = -1, command = "";
  video.addEventListener("playing", function () { playing = true; });
  // A stall once playing: the player ran out of media.
  video.addEventListener("waiting", function () { if (playing) waiting++; });
  hls.on(Hls.Events.ERROR, function (_, data) { if (data.fatal) fatal = data.details; });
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
