// What the page's player does with its media source, reported to
// /source-buffers every second: which kind of source it made, each duration
// it set, whether it gave a live seekable range, and every SourceBuffer's
// type and buffered ranges beside the video's play head. Load it before the
// player.
(function () {
  'use strict';
  const made = [];  // {source, kind, durations, liveRanges, buffers: [{buffer, type}]}
  const setDuration = Object.getOwnPropertyDescriptor(MediaSource.prototype, 'duration').set;
  const addSourceBuffer = MediaSource.prototype.addSourceBuffer;
  const setLiveSeekableRange = MediaSource.prototype.setLiveSeekableRange;

  function entry(source) {
    let found = made.find((e) => e.source === source);
    if (!found) {
      found = { source, kind: source.constructor.name, durations: [], liveRanges: 0, buffers: [] };
      made.push(found);
    }
    return found;
  }

  Object.defineProperty(MediaSource.prototype, 'duration', {
    ...Object.getOwnPropertyDescriptor(MediaSource.prototype, 'duration'),
    set(value) {
      const durations = entry(this).durations;
      if (durations[durations.length - 1] !== value) durations.push(value);
      setDuration.call(this, value);
    },
  });
  MediaSource.prototype.addSourceBuffer = function (type) {
    const buffer = addSourceBuffer.call(this, type);
    entry(this).buffers.push({ buffer, type });
    return buffer;
  };
  if (setLiveSeekableRange) {
    MediaSource.prototype.setLiveSeekableRange = function (...args) {
      entry(this).liveRanges++;
      return setLiveSeekableRange.apply(this, args);
    };
  }

  function ranges(list) {
    const out = [];
    for (let i = 0; i < list.length; i++) out.push(list.start(i).toFixed(1) + '-' + list.end(i).toFixed(1));
    return out.join(' ');
  }

  setInterval(() => {
    const video = document.querySelector('video');
    if (!video || made.length === 0) return;
    const latest = made[made.length - 1];
    const buffers = latest.buffers.map(({ buffer, type }) => {
      let buffered = '';
      try { buffered = ranges(buffer.buffered); } catch (error) { buffered = 'removed'; }
      return type.split(';')[0] + '=' + buffered;
    });
    fetch('/source-buffers?' + new URLSearchParams({
      t: video.currentTime, kind: latest.kind, sources: made.length, duration: latest.source.duration,
      durations: latest.durations.join(' '), liveRanges: latest.liveRanges, buffers: buffers.join(';'),
    })).catch(() => {});
  }, 1000);
})();
