// What the page's player made to feed its <video>: which kind of media
// source (MediaSource or ManagedMediaSource), its source buffers with their
// types, and for each how many seconds it holds behind the play head; and
// what the engine offers (ManagedMediaSource, video frame callbacks).
// Reported to /source-buffers every second. Load it before the player.
(function () {
  'use strict';
  const made = [];  // {kind, type, buffer}
  for (const name of ['MediaSource', 'ManagedMediaSource']) {
    const kind = window[name];
    if (typeof kind !== 'function') continue;
    const add = kind.prototype.addSourceBuffer;
    kind.prototype.addSourceBuffer = function (type) {
      const buffer = add.call(this, type);
      made.push({kind: name, type, buffer});
      return buffer;
    };
  }

  // Seconds from the buffer's first buffered time to the play head; -1 when
  // it holds nothing or has been taken from its source.
  function behind(buffer, time) {
    try {
      return buffer.buffered.length ? (time - buffer.buffered.start(0)).toFixed(2) : -1;
    } catch (error) {
      return -1;
    }
  }

  setInterval(() => {
    const video = document.querySelector('video');
    const time = video ? video.currentTime : 0;
    fetch('/source-buffers?' + new URLSearchParams({
      t: time, kinds: made.map((m) => m.kind).join(','), types: made.map((m) => m.type).join(','),
      behind: made.map((m) => behind(m.buffer, time)).join(','),
      managedOffered: typeof window.ManagedMediaSource === 'function',
      frameCallbacks: 'requestVideoFrameCallback' in HTMLVideoElement.prototype,
    })).catch(() => {});
  }, 1000);
})();
