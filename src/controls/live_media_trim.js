// Live media in bounded memory. Players keep what they fed a live stream's
// source buffers for as long as the page lives (hls.js keeps its back
// buffer by default), and this engine only evicts when a buffer passes
// ~300 MB. So what a live stream played more than a minute ago is removed
// here, on the page's behalf. A stream counts as live when its duration is
// infinite, keeps growing or is longer than any recording (a DASH player may
// give a live source 2^32 s where it avoids an infinite one), or when the
// page gave its source a live seekable range; a finite video is never
// touched. Every buffer of a source (a DASH player's separate video and
// audio ones) is trimmed.
//
// Runs in the page's world: the page's SourceBuffer objects can only be
// reached there. The page never sees a removal of ours: while one runs,
// the page's own calls that would collide with it are held and replayed in
// order when it ends, the buffer reads as not updating, and the removal's
// events stop at a listener registered before the page gets the buffer.
//
// A source is found through the media element that plays it, wherever that
// element is: in the document, in a shadow tree (open or closed) or in no
// tree at all. The element is noted when the page hands it the source (its
// object URL as src, on the element or on a <source> child, or the source
// itself as srcObject) and confirmed when the page adds a buffer to the
// open source; the element's own timeupdate events then drive the removals.
// Nothing here keeps a source the page has let go of: an object URL is
// forgotten when revoked, an element when its source closes. (This engine
// offers no MediaSource in workers, where this script would not run.)
(() => {
  'use strict';
  const KEEP_SECONDS = 60;      // kept behind the play head: seeking back within it still works
  const SLACK_SECONDS = 10;     // what may gather beyond that first, so removals are few
  const LIVE_GROWTH = 30;       // seconds a duration must grow by to count as live
  const LIVE_DURATION = 366 * 24 * 3600;  // a finite duration no recording reaches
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
    setLiveSeekableRange: msProto.setLiveSeekableRange,
    duration: describe(msProto, 'duration'),
    readyState: describe(msProto, 'readyState').get,
    sourceBuffers: describe(msProto, 'sourceBuffers').get,
    updating: describe(sbProto, 'updating').get,
    buffered: describe(sbProto, 'buffered').get,
    remove: sbProto.remove,
    addEventListener: EventTarget.prototype.addEventListener,
    stopImmediatePropagation: Event.prototype.stopImmediatePropagation,
    createObjectURL: URL.createObjectURL,
    revokeObjectURL: URL.revokeObjectURL,
    currentTime: describe(HTMLMediaElement.prototype, 'currentTime').get,
    currentSrc: describe(HTMLMediaElement.prototype, 'currentSrc').get,
    srcObject: describe(HTMLMediaElement.prototype, 'srcObject').get,
    parentNode: describe(Node.prototype, 'parentNode').get,
    querySelectorAll: Document.prototype.querySelectorAll,
    toLowerCase: String.prototype.toLowerCase,
  };

  const sources = new WeakMap();   // MediaSource -> its state
  const buffers = new WeakMap();   // SourceBuffer -> its state
  const playing = new WeakMap();   // media element -> state of the source it plays
  // Object URL -> WeakRef to its MediaSource, until revoked; the engine's own
  // URL table decides how long a source lives, never this one.
  const addresses = new Map();
  const forgetAddress = new FinalizationRegistry((address) => addresses.delete(address));

  function sourceState(source) {
    let state = sources.get(source);
    if (!state) {
      state = { source, trimming: null, held: [], firstDuration: NaN, live: false, checkedAt: 0,
                urls: new Set(), handedTo: new Set(), media: null };
      sources.set(source, state);
      apply(native.addEventListener, source, ['sourceclose', () => letGo(state)]);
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

  // Only a live stream has a live seekable range: players set one where the
  // source's duration says nothing (infinite, or a huge finite stand-in).
  if (typeof native.setLiveSeekableRange === 'function') {
    define(msProto, 'setLiveSeekableRange', {
      ...describe(msProto, 'setLiveSeekableRange'),
      value: {
        setLiveSeekableRange(...args) {
          const result = apply(native.setLiveSeekableRange, this, args);
          sourceState(this).live = true;  // only once the engine took it
          return result;
        },
      }.setLiveSeekableRange,
    });
  }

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
      if (!state.media) findMedia(state);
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

  // A media element names its source by an object URL made for it.
  define(URL, 'createObjectURL', {
    ...describe(URL, 'createObjectURL'),
    value: {
      createObjectURL(object) {
        const address = apply(native.createObjectURL, URL, arguments);
        if (object instanceof MS) {
          sourceState(object).urls.add(address);
          addresses.set(address, new WeakRef(object));
          forgetAddress.register(object, address);
        }
        return address;
      },
    }.createObjectURL,
  });
  define(URL, 'revokeObjectURL', {
    ...describe(URL, 'revokeObjectURL'),
    value: {
      revokeObjectURL(address) {
        if (typeof address === 'string') addresses.delete(address);
        return apply(native.revokeObjectURL, URL, arguments);
      },
    }.revokeObjectURL,
  });

  // Notes an element (<video>, <audio> or <source>) the page hands a source
  // to. Only a string is looked up: converting anything else here would run
  // the page's own toString a second time.
  function handedOver(element, value) {
    if (!(element instanceof HTMLMediaElement || element instanceof HTMLSourceElement)) return;
    const source = value instanceof MS ? value : typeof value === 'string' && addresses.get(value)?.deref();
    if (source) sourceState(source).handedTo.add(element);
  }

  function wrapHandOver(proto, name) {
    const property = describe(proto, name);
    if (!property || !property.set) return;
    define(proto, name, {
      ...property,
      set: describe({ set [name](value) { handedOver(this, value); apply(property.set, this, [value]); } }, name).set,
    });
  }
  wrapHandOver(HTMLMediaElement.prototype, 'src');
  wrapHandOver(HTMLMediaElement.prototype, 'srcObject');
  wrapHandOver(HTMLSourceElement.prototype, 'src');
  // (Markup and other ways of setting an attribute are left to the search of
  // the document in findMedia.)
  const setAttribute = Element.prototype.setAttribute;
  define(Element.prototype, 'setAttribute', {
    ...describe(Element.prototype, 'setAttribute'),
    value: {
      setAttribute(name, value) {
        if (typeof name === 'string' && apply(native.toLowerCase, name, []) === 'src') handedOver(this, value);
        return apply(setAttribute, this, arguments);
      },
    }.setAttribute,
  });

  // Once the source is open, the element that plays it is the one whose
  // current source it is: among those it was handed to, or in the document
  // (for an element given its URL by markup).
  function findMedia(state) {
    const candidates = [...state.handedTo, ...apply(native.querySelectorAll, document, ['video, audio'])];
    for (const candidate of candidates) {
      const media = candidate instanceof HTMLSourceElement ? apply(native.parentNode, candidate, []) : candidate;
      if (!(media instanceof HTMLMediaElement)) continue;
      if (apply(native.srcObject, media, []) === state.source || state.urls.has(apply(native.currentSrc, media, []))) {
        state.handedTo.clear();
        state.media = media;
        playing.set(media, state);
        // The same listener each time: an element gets it once.
        apply(native.addEventListener, media, ['timeupdate', onTimeUpdate]);
        return;
      }
    }
  }

  function letGo(state) {
    state.handedTo.clear();
    if (state.media && playing.get(state.media) === state) playing.delete(state.media);
    state.media = null;
  }

  function isLive(state) {
    if (state.live) return true;
    const duration = apply(native.duration.get, state.source, []);
    if (duration === Infinity || duration >= LIVE_DURATION) return (state.live = true);
    if (!Number.isFinite(duration)) return false;
    if (Number.isNaN(state.firstDuration)) state.firstDuration = duration;
    return (state.live = duration - state.firstDuration >= LIVE_GROWTH);
  }

  // One removal at a time per source, from the oldest buffer that has more
  // than KEEP_SECONDS + SLACK_SECONDS behind the play head.
  function trim(state, media) {
    if (holding(state) || apply(native.readyState, state.source, []) !== 'open') return;
    if (!isLive(state)) return;
    const upTo = apply(native.currentTime, media, []) - KEEP_SECONDS;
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

  function onTimeUpdate() {
    const state = playing.get(this);
    if (!state) return;
    const now = performance.now();
    if (now - state.checkedAt < CHECK_INTERVAL_MS) return;
    state.checkedAt = now;
    trim(state, this);
  }
})();

// Live media that the engine stopped at its end. A player that sets a live
// source's duration to where it starts playing (video.js does, to the live
// edge, with the play head there) makes this engine end playback at once:
// the play head meets the duration, so the element fires pause and ended
// and stays paused, while the duration keeps growing behind it. The page
// asked to play and never sees a reason to ask again. Such an element plays
// on once the duration has grown past where it stopped.
//
// Only then: the page asked to play (play() or autoplay) and has not called
// pause() since (a click-to-pause goes through the page's pause()); the
// stop came with the play head at the duration (a pause of the user's
// through the engine's own controls or the desktop comes mid-stream); and
// the duration then grew by a whole step, so a duration that creeps
// forward does not make play and end alternate. A finite video that ends
// keeps its duration, so it stays ended. A hidden page is resumed when it
// is shown again, not while nobody sees it.
(() => {
  'use strict';
  const GROWN_SECONDS = 1;  // growth past the stop that counts as more stream to play
  const AT_END_SECONDS = 0.05;

  const proto = HTMLMediaElement.prototype;
  const apply = Reflect.apply;
  const define = Object.defineProperty;
  const describe = Object.getOwnPropertyDescriptor;
  const native = {
    play: proto.play,
    pause: proto.pause,
    paused: describe(proto, 'paused').get,
    ended: describe(proto, 'ended').get,
    autoplay: describe(proto, 'autoplay').get,
    currentTime: describe(proto, 'currentTime').get,
    duration: describe(proto, 'duration').get,
    hidden: describe(Document.prototype, 'hidden').get,
    addEventListener: EventTarget.prototype.addEventListener,
    textTracks: describe(proto, 'textTracks').get,
    children: describe(Element.prototype, 'children').get,
    hasAttribute: Element.prototype.hasAttribute,
    track: describe(HTMLTrackElement.prototype, 'track').get,
    mode: describe(TextTrack.prototype, 'mode').get,
    setTrackSource: describe(HTMLTrackElement.prototype, 'src').set,
  };
  const read = (element, getter) => apply(getter, element, []);

  // Media element -> { wants: 'play' | 'pause' | null (none yet: autoplay
  // decides), stoppedAt: the play head where the engine stopped it, or NaN }.
  const elements = new WeakMap();
  const stopped = new Set();  // WeakRefs to elements waiting for more stream

  function stateOf(element) {
    let state = elements.get(element);
    if (!state) {
      state = { wants: null, stoppedAt: NaN, ref: new WeakRef(element) };
      elements.set(element, state);
      for (const type of ['pause', 'ended', 'durationchange', 'play', 'emptied']) {
        apply(native.addEventListener, element, [type, onMediaEvent]);
      }
      const tracks = read(element, native.textTracks);
      for (const type of ['addtrack', 'change']) {
        apply(native.addEventListener, tracks, [type, () => loadSourcelessTracks(element)]);
      }
      loadSourcelessTracks(element);
    }
    return state;
  }

  // A <track> without a source. This engine never settles one (it should
  // fail to load at once), and while a shown or hidden track of an element
  // has not loaded, the element's readyState stays at HAVE_CURRENT_DATA, so
  // it never plays. video.js adds such a track for the cues it makes itself
  // (its segment metadata): its streams never started. An empty WebVTT
  // source lets the track load, adding no cues of its own.
  const EMPTY_TRACK = 'data:text/vtt,WEBVTT%0A';
  function loadSourcelessTracks(element) {
    for (const child of read(element, native.children)) {
      if (!(child instanceof HTMLTrackElement) || apply(native.hasAttribute, child, ['src'])) continue;
      if (read(read(child, native.track), native.mode) === 'disabled') continue;
      apply(native.setTrackSource, child, [EMPTY_TRACK]);
    }
  }

  function asksToPlay(element, state) {
    return state.wants === 'play' || (state.wants === null && read(element, native.autoplay));
  }

  function onMediaEvent(event) {
    const element = this;
    const state = stateOf(element);
    switch (event.type) {
      case 'emptied':  // a new load: what the page asked of the old one is done
        state.wants = null;
        disarm(state);
        return;
      case 'play':
        disarm(state);
        return;
      case 'pause':
      case 'ended': {
        const time = read(element, native.currentTime);
        const duration = read(element, native.duration);
        if (Number.isFinite(duration) && time >= duration - AT_END_SECONDS && asksToPlay(element, state)) {
          state.stoppedAt = time;
          stopped.add(state.ref);
        }
        return;
      }
      case 'durationchange':
        resume(element, state);
    }
  }

  function disarm(state) {
    state.stoppedAt = NaN;
    stopped.delete(state.ref);
  }

  function resume(element, state) {
    if (Number.isNaN(state.stoppedAt) || !asksToPlay(element, state)) return;
    if (!read(element, native.paused)) return disarm(state);
    // Still ended, play() would start over from the beginning.
    if (read(element, native.ended) || !(read(element, native.duration) >= state.stoppedAt + GROWN_SECONDS)) return;
    if (read(document, native.hidden)) return;
    disarm(state);
    const started = apply(native.play, element, []);
    if (started) started.catch(() => {});
  }

  apply(native.addEventListener, document, ['visibilitychange', () => {
    if (read(document, native.hidden)) return;
    for (const ref of [...stopped]) {
      const element = ref.deref();
      if (!element) stopped.delete(ref);
      else resume(element, stateOf(element));
    }
  }]);

  // The page's own play() and pause(), whoever calls them on its behalf.
  for (const [name, wants] of [['play', 'play'], ['pause', 'pause']]) {
    const original = native[name];
    define(proto, name, {
      ...describe(proto, name),
      value: {
        [name]() {
          const state = stateOf(this);
          state.wants = wants;
          disarm(state);
          return apply(original, this, arguments);
        },
      }[name],
    });
  }

  // An element the page never calls play() on is met at its first event
  // (one held back by a track plays by autoplay only once met here).
  for (const type of ['loadedmetadata', 'play', 'pause', 'ended']) {
    apply(native.addEventListener, window, [type, (event) => {
      if (event.target instanceof HTMLMediaElement && !elements.has(event.target)) {
        stateOf(event.target);
        apply(onMediaEvent, event.target, [event]);
      }
    }, true]);
  }
})();
