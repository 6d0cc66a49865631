// Live media in bounded memory. Players keep what they fed a live stream's
// source buffers for as long as the page lives (hls.js keeps its back
// buffer by default), and this engine only evicts when a buffer passes
// ~300 MB. So what a live stream played more than a minute ago is removed
// here, on the page's behalf. A stream counts as live when its duration is
// infinite or keeps growing; a finite video is never touched.
//
// Runs in the page's world: the page's SourceBuffer objects can only be
// reached there. The page never sees a removal of ours: while one runs,
// the page's own calls that would collide with it are held and replayed in
// order when it ends, the buffer reads as not updating, and the removal's
// events stop at a listener registered before the page gets the buffer.
(() => {
  'use strict';
  const KEEP_SECONDS = 60;      // kept behind the play head: seeking back within it still works
  const SLACK_SECONDS = 10;     // what may gather beyond that first, so removals are few
  const LIVE_GROWTH = 30;       // seconds a duration must grow by to count as live
  const CHECK_INTERVAL_MS = 2000;

  const MS = window.MediaSource;
  const SB = window.SourceBuffer;
  if (typeof MS !== 'function' || typeof SB !== 'function') return;

  const apply = Reflect.apply;
  const define = Object.defineProperty;
  const describe = Object.getOwnPropertyDescriptor;
  const msProto = MS.prototype;
  const sbProto = SB.prototype;
  const native = {
    addSourceBuffer: msProto.addSourceBuffer,
    endOfStream: msProto.endOfStream,
    duration: describe(msProto, 'duration'),
    readyState: describe(msProto, 'readyState').get,
    sourceBuffers: describe(msProto, 'sourceBuffers').get,
    updating: describe(sbProto, 'updating').get,
    buffered: describe(sbProto, 'buffered').get,
    remove: sbProto.remove,
    addEventListener: EventTarget.prototype.addEventListener,
    stopImmediatePropagation: Event.prototype.stopImmediatePropagation,
    createObjectURL: URL.createObjectURL,
  };

  const sources = new WeakMap();   // MediaSource -> its state
  const buffers = new WeakMap();   // SourceBuffer -> its state
  const byAddress = new Map();     // object URL -> MediaSource state

  function sourceState(source) {
    let state = sources.get(source);
    if (!state) {
      state = { source, trimming: null, held: [], firstDuration: NaN, live: false, checkedAt: 0 };
      sources.set(source, state);
    }
    return state;
  }

  function holding(state) { return state !== undefined && state.trimming !== null; }

  // While a removal of ours runs, a call of the page's is held and replayed.
  function hold(state, buffer, call) {
    if (buffer) buffers.get(buffer).held = true;
    state.held.push(call);
  }

  function replay(state) {
    state.trimming = null;
    const calls = state.held;
    state.held = [];
    for (const buffer of apply(native.sourceBuffers, state.source, [])) {
      const own = buffers.get(buffer);
      if (own) own.held = false;
    }
    for (const call of calls) {
      try {
        call();
      } catch (error) {
        // Thrown at the page's call had it not been held; nobody to tell now.
      }
    }
  }

  function wrapMethod(proto, name, ownerOf) {
    const original = proto[name];
    if (typeof original !== 'function') return;
    const wrapped = {
      [name](...args) {
        const state = ownerOf(this);
        if (holding(state)) {
          hold(state, this instanceof SB ? this : null, () => apply(original, this, args));
          return undefined;
        }
        return apply(original, this, args);
      },
    }[name];
    define(proto, name, { ...describe(proto, name), value: wrapped });
  }

  function wrapSetter(proto, name, ownerOf) {
    const property = describe(proto, name);
    if (!property || !property.set) return;
    define(proto, name, {
      ...property,
      set(value) {
        const state = ownerOf(this);
        if (holding(state)) {
          hold(state, null, () => apply(property.set, this, [value]));
          return;
        }
        apply(property.set, this, [value]);
      },
    });
  }

  const ownerOfBuffer = (buffer) => { const own = buffers.get(buffer); return own && own.source; };
  const ownerOfSource = (source) => sources.get(source);

  for (const name of ['appendBuffer', 'remove', 'abort', 'changeType']) wrapMethod(sbProto, name, ownerOfBuffer);
  for (const name of ['timestampOffset', 'appendWindowStart', 'appendWindowEnd', 'mode']) {
    wrapSetter(sbProto, name, ownerOfBuffer);
  }
  wrapMethod(msProto, 'endOfStream', ownerOfSource);
  wrapSetter(msProto, 'duration', ownerOfSource);

  define(sbProto, 'updating', {
    ...describe(sbProto, 'updating'),
    get() {
      const own = buffers.get(this);
      if (own && own.source.trimming === this) return own.held;
      return apply(native.updating, this, []) || (own !== undefined && own.held);
    },
  });

  const addSourceBuffer = {
    addSourceBuffer(...args) {
      const buffer = apply(native.addSourceBuffer, this, args);
      const state = sourceState(this);
      buffers.set(buffer, { source: state, held: false });
      // Registered before the page can listen: a removal of ours ends here.
      for (const type of ['updatestart', 'update', 'updateend', 'error', 'abort']) {
        apply(native.addEventListener, buffer, [type, (event) => {
          if (state.trimming !== buffer) return;
          apply(native.stopImmediatePropagation, event, []);
          if (type === 'updateend') replay(state);
        }]);
      }
      return buffer;
    },
  }.addSourceBuffer;
  define(msProto, 'addSourceBuffer', { ...describe(msProto, 'addSourceBuffer'), value: addSourceBuffer });

  // A media element names its source by the object URL made for it.
  define(URL, 'createObjectURL', {
    ...describe(URL, 'createObjectURL'),
    value: {
      createObjectURL(...args) {
        const address = apply(native.createObjectURL, URL, args);
        if (args[0] instanceof MS) {
          const state = sourceState(args[0]);
          byAddress.set(address, state);
          apply(native.addEventListener, args[0], ['sourceclose', () => byAddress.delete(address)]);
        }
        return address;
      },
    }.createObjectURL,
  });

  function isLive(state) {
    if (state.live) return true;
    const duration = apply(native.duration.get, state.source, []);
    if (duration === Infinity) return (state.live = true);
    if (!Number.isFinite(duration)) return false;
    if (Number.isNaN(state.firstDuration)) state.firstDuration = duration;
    return (state.live = duration - state.firstDuration >= LIVE_GROWTH);
  }

  // One removal at a time per source, from the oldest buffer that has more
  // than KEEP_SECONDS + SLACK_SECONDS behind the play head.
  function trim(state, media) {
    if (holding(state) || apply(native.readyState, state.source, []) !== 'open') return;
    if (!isLive(state)) return;
    const upTo = media.currentTime - KEEP_SECONDS;
    if (!(upTo > 0)) return;
    for (const buffer of apply(native.sourceBuffers, state.source, [])) {
      const own = buffers.get(buffer);
      if (!own || own.held || apply(native.updating, buffer, [])) continue;
      const ranges = apply(native.buffered, buffer, []);
      if (ranges.length === 0 || ranges.start(0) > upTo - SLACK_SECONDS) continue;
      state.trimming = buffer;
      try {
        apply(native.remove, buffer, [0, upTo]);
      } catch (error) {
        state.trimming = null;
        continue;
      }
      return;
    }
  }

  // timeupdate does not bubble, but a capturing listener on the window
  // sees it for every media element in the document.
  apply(native.addEventListener, window, ['timeupdate', (event) => {
    const media = event.target;
    if (!(media instanceof HTMLMediaElement)) return;
    const state = byAddress.get(media.currentSrc);
    if (!state) return;
    const now = performance.now();
    if (now - state.checkedAt < CHECK_INTERVAL_MS) return;
    state.checkedAt = now;
    trim(state, media);
  }, true]);
})();
