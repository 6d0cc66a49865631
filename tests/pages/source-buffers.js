// What the page's player does with its media sources, reported to
// /source-buffers every second once it made one. Load it before the player.
// Of the newest source: its kind (MediaSource or ManagedMediaSource), each
// duration it was given, how often it got a live seekable range, and every
// SourceBuffer's type and buffered ranges (kind, sources, duration,
// durations, liveRanges, buffers). Of every buffer made, oldest first: its
// source's kind, its type and the seconds it holds behind the play head
// (kinds, types, behind; -1 when it holds nothing or left its source). And
// what the engine offers (managedOffered, frameCallbacks).
(function () {
  'use strict';
  const made = [];  // {source, kind, durations, liveRanges, buffers: [{buffer, type}]}
  const ms = MediaSource.prototype;
  const durationProperty = Object.getOwnPropertyDescriptor(ms, 'duration');
  const setLiveSeekableRange = ms.setLiveSeekableRange;

  function entry(source) {
    let found = made.find((e) => e.source === source);
    if (!found) {
      found = { source, kind: source.constructor.name, durations: [], liveRanges: 0, buffers: [] };
      made.push(found);
    }
    return found;
  }

  Object.defineProperty(ms, 'duration', {
    ...durationProperty,
    set(value) {
      const durations = entry(this).durations;
      if (durations[durations.length - 1] !== value) durations.push(value);
      durationProperty.set.call(this, value);
    },
  });
  // ManagedMediaSource inherits from MediaSource; wrap its own method only
  // where it has one, so no buffer is noted twice.
  for (const kind of [window.MediaSource, window.ManagedMediaSource]) {
    if (typeof kind !== 'function' || !Object.prototype.hasOwnProperty.call(kind.prototype, 'addSourceBuffer'))
      continue;
    const add = kind.prototype.addSourceBuffer;
    kind.prototype.addSourceBuffer = function (type) {
      const buffer = add.call(this, type);
      entry(this).buffers.push({ buffer, type });
      return buffer;
    };
  }
  if (setLiveSeekableRange) {
    ms.setLiveSeekableRange = function (...args) {
      entry(this).liveRanges++;
      return setLiveSeekableRange.apply(this, args);
    };
  }

  function ranges(list) {
    const out = [];
    for (let i = 0; i < list.length; i++) out.push(list.start(i).toFixed(1) + '-' + list.end(i).toFixed(1));
    return out.join(' ');
  }

  function behind(buffer, time) {
    try {
      return buffer.buffered.length ? (time - buffer.buffered.start(0)).toFixed(2) : -1;
    } catch (error) {
      return -1;
    }
  }

  setInterval(() => {
    const video = document.querySelector('video');
    if (made.length === 0) return;
    const time = video ? video.currentTime : 0;
    const latest = made[made.length - 1];
    const buffers = latest.buffers.map(({ buffer, type }) => {
      let buffered = '';
      try { buffered = ranges(buffer.buffered); } catch (error) { buffered = 'removed'; }
      return type.split(';')[0] + '=' + buffered;
    });
    const all = made.flatMap((source) => source.buffers.map((b) => ({ ...b, kind: source.kind })));
    fetch('/source-buffers?' + new URLSearchParams({
      t: time, kind: latest.kind, sources: made.length, duration: latest.source.duration,
      durations: latest.durations.join(' '), liveRanges: latest.liveRanges, buffers: buffers.join(';'),
      kinds: all.map((b) => b.kind).join(','), types: all.map((b) => b.type).join(','),
      behind: all.map((b) => behind(b.buffer, time)).join(','),
      managedOffered: typeof window.ManagedMediaSource === 'function',
      frameCallbacks: 'requestVideoFrameCallback' in HTMLVideoElement.prototype,
    })).catch(() => {});
  }, 1000);
})();
