// The page side of the platform's web backend (pc/src/backend_web.cpp): the
// canvas, the keyboard and mouse as events for the program, the speaker as a
// Web Audio square wave, the printer as a download, the settings the
// address may give, and what the program announces in the page's live
// regions. Loaded before the program (emcc --pre-js), after the page's own
// first script (page.html.in) has begun fetching what it needs.
'use strict';

Module.pc = (function () {
  // KeyboardEvent.code to the key's USB HID usage: the platform's own key
  // table takes it from there, as the SDL window's does.
  const usages = {};
  'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').forEach((c, i) => { usages['Key' + c] = 4 + i; });
  '1234567890'.split('').forEach((c, i) => { usages['Digit' + c] = 30 + i; });
  for (let i = 1; i <= 12; ++i) usages['F' + i] = 57 + i;
  '1234567890'.split('').forEach((c, i) => { usages['Numpad' + c] = 89 + i; });
  Object.assign(usages, {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52,
    Backquote: 53, Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70,
    ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77,
    PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83,
    NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87,
    NumpadEnter: 88, NumpadDecimal: 99, IntlBackslash: 100,
  });
  const KEY = 1, MOVE = 2, BUTTON = 3, CLOSE = 4;
  const page = Module.page || { name: 'program', files: [], saves: false };

  const pc = {
    events: [],
    wakeUp: null,
    canvas: null,   // the canvas on the page
    source: null,   // the mode's picture, one canvas pixel a mode pixel
    width: 0,
    height: 0,
    audio: null,
    gain: null,
    oscillator: null, // the last tone's oscillator, which the next may go on with
    anchor: null,     // the machine's time at a moment of the audio clock
    queueEnd: 0,
    silentTimer: null,
    framesShown: 0,
    userActed: false,
    note: '', // what the page has to say about its address, kept in the status line
  };

  function status(text) {
    const el = document.getElementById('message');
    if (el) el.textContent = text;
    const line = document.getElementById('status');
    if (line) line.hidden = false;
  }
  pc.status = status;

  function push(record) {
    pc.events.push(record);
    if (pc.wakeUp) pc.wakeUp();
  }
  pc.push = push;
  pc.records = { KEY, MOVE, BUTTON, CLOSE };
  pc.usages = usages;

  function modifierBits(e) {
    let bits = 0;
    if (e.shiftKey) bits |= 0x02;
    if (e.ctrlKey) bits |= 0x04;
    if (e.altKey) bits |= 0x08;
    if (e.getModifierState && e.getModifierState('NumLock')) bits |= 0x20;
    if (e.getModifierState && e.getModifierState('CapsLock')) bits |= 0x40;
    return bits;
  }

  // A key for the program: its KeyboardEvent.code, the character it typed.
  pc.key = function (code, typed, bits) {
    const usage = usages[code];
    if (usage === undefined) return false;
    push([KEY, usage, typed ? typed.codePointAt(0) : 0, bits || 0, 0, 0]);
    return true;
  };

  function modePosition(e) {
    const r = pc.canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * pc.width / r.width);
    const y = Math.floor((e.clientY - r.top) * pc.height / r.height);
    return [Math.max(0, Math.min(pc.width - 1, x)), Math.max(0, Math.min(pc.height - 1, y))];
  }
  pc.modePosition = modePosition;

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  }

  function listen(canvas) {
    canvas.addEventListener('keydown', (e) => {
      pc.userActed = true;
      if (e.altKey && e.code === 'Enter') {
        e.preventDefault();
        toggleFullScreen();
        return;
      }
      // The program has the keyboard: no browser shortcut while it has focus.
      if (pc.key(e.code, e.key.length === 1 ? e.key : '', modifierBits(e))) e.preventDefault();
    });
    canvas.addEventListener('keyup', (e) => {
      if (usages[e.code] !== undefined) e.preventDefault();
    });
    const button = (e) => (e.button === 0 ? 1 : e.button === 2 ? 2 : e.button === 1 ? 4 : 0);
    canvas.addEventListener('mousemove', (e) => push([MOVE, ...modePosition(e), 0, 0, 0]));
    canvas.addEventListener('mousedown', (e) => {
      pc.userActed = true;
      canvas.focus();
      e.preventDefault();
      if (button(e)) push([BUTTON, ...modePosition(e), button(e), 1, 0]);
    });
    window.addEventListener('mouseup', (e) => {
      if (pc.canvas && button(e)) push([BUTTON, ...modePosition(e), button(e), 0, 0]);
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('pagehide', () => push([CLOSE, 0, 0, 0, 0, 0]));
    window.addEventListener('resize', layOut);
    watchPixelRatio();
  }

  // The screen is always 4:3, as a monitor showed both modes. Its size, in
  // device pixels, for a room of w x h: the largest whole multiple of
  // 640x480 that fits, when that is at least four fifths of the largest
  // size that fits; else that largest size.
  function screenSize(w, h) {
    const fit = Math.min(w / 640, h / 480);
    const whole = Math.floor(fit);
    if (whole >= 1 && whole >= 0.8 * fit) return [640 * whole, 480 * whole];
    const width = Math.max(1, Math.floor(Math.min(w, h * 4 / 3)));
    return [width, Math.max(1, Math.round(width * 3 / 4))];
  }
  pc.screenSize = screenSize;

  // A mode pixel becomes the same whole number of device pixels across and
  // down: at a whole scale the browser repeats pixels; at any other the
  // picture is first repeated to the next whole multiple above and then
  // smoothed down, so that every stroke of the ROM fonts keeps one width.
  function layOut() {
    const canvas = pc.canvas;
    if (!canvas || !pc.width) return;
    const dpr = window.devicePixelRatio || 1;
    // The status line's height, as page.html.in sets it: reading it would
    // lay the page out before the first frame.
    const bar = document.fullscreenElement ? 0 : 20;
    const roomW = Math.floor(window.innerWidth * dpr);
    const roomH = Math.floor((window.innerHeight - bar) * dpr);
    const [w, h] = screenSize(roomW, roomH);
    const exact = w % pc.width === 0 && h % pc.height === 0;
    const kx = exact ? 1 : Math.ceil(w / pc.width);
    const ky = exact ? 1 : Math.ceil(h / pc.height);
    if (canvas.width !== pc.width * kx || canvas.height !== pc.height * ky) {
      canvas.width = pc.width * kx;
      canvas.height = pc.height * ky;
    }
    canvas.style.imageRendering = exact ? 'pixelated' : 'auto';
    canvas.style.width = w / dpr + 'px';
    canvas.style.height = h / dpr + 'px';
    canvas.style.left = Math.floor((roomW - w) / 2) / dpr + 'px';
    canvas.style.top = Math.floor((roomH - h) / 2) / dpr + 'px';
    pc.context = canvas.getContext('2d', { alpha: false });
    pc.context.imageSmoothingEnabled = false;
    show();
  }
  pc.layOut = layOut;

  // A zoom or a move to another monitor changes the device pixels.
  function watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      layOut();
      watchPixelRatio();
    }, { once: true });
  }

  function show() {
    if (!pc.framesShown || !pc.context) return;
    pc.context.drawImage(pc.source, 0, 0, pc.canvas.width, pc.canvas.height);
  }

  pc.open = function (width, height) {
    let canvas = document.getElementById('screen');
    if (!canvas) {
      canvas = document.createElement('canvas');
      canvas.id = 'screen';
      document.body.appendChild(canvas);
    }
    if (!pc.canvas) {
      pc.canvas = canvas;
      canvas.tabIndex = 0;
      listen(canvas);
    }
    pc.frame = null;
    pc.source = document.createElement('canvas');
    pc.source.width = width;
    pc.source.height = height;
    pc.sourceContext = pc.source.getContext('2d', { alpha: false });
    canvas.hidden = false;
    pc.width = width;
    pc.height = height;
    layOut();
    canvas.focus();
  };

  pc.close = function () {
    if (pc.canvas) pc.canvas.hidden = true;
  };

  // The picture arrives as the canvas's bytes R, G, B, A, in the
  // program's memory (which may have moved since the last frame), with the
  // rows that changed.
  pc.present = function (ptr, firstRow, rowCount) {
    const frame = pc.frame;
    if (!frame || frame.ptr !== ptr || frame.image.data.buffer !== HEAPU8.buffer) {
      const bytes = new Uint8ClampedArray(HEAPU8.buffer, ptr, pc.width * pc.height * 4);
      pc.frame = { ptr, image: new ImageData(bytes, pc.width, pc.height) };
    }
    pc.sourceContext.putImageData(pc.frame.image, 0, 0, 0, firstRow, pc.width, rowCount);
    ++pc.framesShown;
    show();
    if (pc.framesShown === 1) firstFrame();
  };

  // The picture as the program drew it (the tests read it).
  pc.picture = function () {
    return pc.sourceContext.getImageData(0, 0, pc.width, pc.height);
  };

  function firstFrame() {
    Module.firstFrameMs = performance.now();
    performance.mark('pc-first-frame');
    if (Module.early) clearTimeout(Module.early.loading);
    status(pc.note || 'Click the screen or press a key to give it the keyboard.');
    const line = document.getElementById('status');
    if (line) line.hidden = false;
  }

  pc.nextEvent = function (ptr) {
    const e = pc.events.shift();
    if (!e) return 0;
    HEAP32.set(e, ptr >> 2);
    return e[0];
  };

  pc.wait = function (ms) {
    if (pc.events.length) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        pc.wakeUp = null;
        resolve();
      }
      pc.wakeUp = done;
    });
  };

  // The speaker: the tones as the platform's tone scheduler decided them
  // (startUs on the machine's clock, then the whole length), square waves
  // placed on the audio clock as they lie on the machine's, kLatency
  // behind. A tone that begins where the one before ended is a change of
  // the same oscillator's pitch, so a sweep glides from wave to wave; after
  // silence a new oscillator starts. The audio context exists only once
  // there is something to hear: it is made (or woken) by the first tone
  // after the user has pressed or touched something, as browsers require,
  // and sleeps two seconds after the last tone has ended, so a silent page
  // costs no audio processing. Tones before the first key or click are not
  // heard. Nothing is kept of a tone once it has its length but the
  // oscillator that may go on into the next.
  const kLatency = 0.025; // s: room for the audio thread's next quantum
  const kGoesOnMargin = 0.01; // s: a stop this close may be rendered already
  // Made before the program takes a tone's time (the backend's
  // prepareTone): making it can hold the page up for a good part of 100 ms.
  pc.prepareTone = function () {
    const activation = navigator.userActivation;
    if (!pc.userActed && !(activation && activation.hasBeenActive)) return null;
    if (typeof AudioContext === 'undefined') return null;
    if (!pc.audio) {
      pc.audio = new AudioContext();
      pc.gain = pc.audio.createGain();
      pc.gain.gain.value = 0.05;
      pc.gain.connect(pc.audio.destination);
    }
    return pc.audio;
  };

  pc.toneBegin = function (hz, startUs) {
    const audio = pc.prepareTone();
    if (!audio) return;
    clearTimeout(pc.silentTimer);
    pc.silentTimer = null;
    if (audio.state === 'suspended') audio.resume();
    const now = audio.currentTime;
    const last = pc.oscillator;
    if (last && last.end === null) { // never left open: it ends where it has got to
      last.end = Math.max(now, last.start);
      last.node.stop(last.end);
      pc.queueEnd = Math.max(pc.queueEnd, last.end);
    }
    // After silence the machine's time is tied to the audio clock anew.
    if (!pc.anchor || pc.queueEnd <= now) pc.anchor = { us: startUs, at: now + kLatency };
    if (last && last.endUs === startUs && last.end > now + kGoesOnMargin) {
      // Goes on from the tone before: its stop waits for this one's end.
      const start = last.end;
      last.node.stop(start + 3600);
      last.node.frequency.setValueAtTime(hz, start);
      Object.assign(last, { start, startUs, endUs: null, end: null });
      return;
    }
    const start = Math.max(pc.anchor.at + (startUs - pc.anchor.us) / 1e6, pc.queueEnd, now);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.setValueAtTime(hz, start);
    oscillator.connect(pc.gain);
    oscillator.start(start);
    pc.oscillator = { node: oscillator, start, startUs, endUs: null, end: null };
  };

  pc.toneEnd = function (lengthUs) {
    const tone = pc.oscillator;
    if (!tone || tone.end !== null) return;
    tone.end = tone.start + lengthUs / 1e6;
    tone.endUs = tone.startUs + lengthUs;
    tone.node.stop(tone.end);
    pc.queueEnd = tone.end;
    const audio = pc.audio;
    clearTimeout(pc.silentTimer);
    pc.silentTimer = setTimeout(() => {
      pc.silentTimer = null;
      pc.oscillator = null;
      audio.suspend();
    }, Math.max(0, tone.end - audio.currentTime) * 1000 + 2000);
  };

  // Announcements go into the page's visually hidden live regions, a
  // paragraph each, so that a screen reader in the browser says them: polite
  // ones after what it is saying, assertive ones at once. Each paragraph
  // carries its number, the order across the two regions. The oldest go
  // when a region holds many.
  const kKeptAnnouncements = 100;
  let announced = 0;
  function liveRegion(assertive) {
    const id = assertive ? 'announce-assertive' : 'announce-polite';
    let region = document.getElementById(id);
    if (!region) {
      region = document.createElement('div');
      region.id = id;
      region.className = 'spoken';
      region.setAttribute('aria-live', assertive ? 'assertive' : 'polite');
      document.body.appendChild(region);
    }
    return region;
  }
  pc.announce = function (text, assertive) {
    const region = liveRegion(assertive);
    const p = document.createElement('p');
    p.textContent = text;
    p.dataset.n = String(++announced);
    region.appendChild(p);
    while (region.childElementCount > kKeptAnnouncements) region.firstElementChild.remove();
  };

  // A finished print job becomes a download of its bytes. The printer file
  // is closed at the end of a job, and a job may be printed in parts: the
  // download waits for a second without the file open again.
  let printTimer = null, offering = false;
  function printerClosed() {
    if (offering) return; // our own reading of it
    clearTimeout(printTimer);
    printTimer = setTimeout(offerPrint, 1000);
  }
  function offerPrint() {
    const path = pc.printerFile;
    offering = true;
    let bytes;
    try {
      bytes = FS.readFile(path);
      FS.unlink(path);
    } finally {
      offering = false;
    }
    if (!bytes.length) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = (page.printName || 'printout') + '.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    status('Printed: ' + link.download + ' (' + bytes.length + ' bytes)');
  }

  pc.saveFolder = '/save';
  pc.printerFile = '/PRN.TXT';

  // The settings the address may give, as the program reads them
  // (pc/src/address.h): PC_MOUSE, and PC_CLOCK and PC_TIME only beside an
  // input script with a plain .script name, fetched from beside the page.
  // Asked before the program starts, while its environment can be set.
  function fromAddress(search) {
    const query = allocateUTF8(String(search));
    const json = query ? _pcWebAddressSettings(query) : 0;
    _free(query);
    if (!json) return { taken: {}, ignored: [] }; // no memory: an ordinary run
    try {
      return JSON.parse(UTF8ToString(json));
    } finally {
      _free(json);
    }
  }
  pc.fromAddress = fromAddress;

  function ignoredNote(ignored) {
    const shown = ignored.slice(0, 4).map((n) => (n.length > 24 ? n.slice(0, 24) + '\u2026' : n));
    if (ignored.length > 4) shown.push('\u2026');
    return 'Not taken from the address: ' + shown.join(', ') +
      ' (it may give PC_MOUSE, and PC_CLOCK and PC_TIME with PC_SCRIPT).';
  }

  function fetchScript(environment) {
    const script = environment.PC_SCRIPT;
    addRunDependency('pc-script');
    fetch(script)
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('status ' + r.status))))
      .then((bytes) => {
        FS.writeFile('/' + script, new Uint8Array(bytes));
        ENV.PC_SCRIPT = '/' + script;
      })
      .catch((err) => {
        // Without its script the run is an ordinary one.
        for (const name of ['PC_SCRIPT', 'PC_CLOCK', 'PC_TIME']) delete ENV[name];
        pc.note = 'The input script ' + script + ' could not be read (' + err.message +
          '); the program runs without it.';
        status(pc.note);
      })
      .finally(() => removeRunDependency('pc-script'));
  }

  // The data files the page's first script began fetching, into the
  // program's current folder.
  function placeFiles() {
    addRunDependency('pc-files');
    Promise.all((Module.early && Module.early.files) || [])
      .then((all) => {
        all.forEach((bytes, i) => FS.writeFile('/' + page.files[i], new Uint8Array(bytes)));
        performance.mark('pc-files');
      })
      .catch((err) => status('The program\'s files could not be fetched: ' + err.message))
      .finally(() => removeRunDependency('pc-files'));
  }

  // The program compiled while the page's scripts were still arriving.
  Module.instantiateWasm = function (imports, receive) {
    const compiled = Module.early ? Module.early.wasm : WebAssembly.compileStreaming(fetch(page.name + '.wasm'));
    compiled
      .then((module) => {
        performance.mark('pc-compiled');
        return WebAssembly.instantiate(module, imports);
      })
      .then((instance) => {
        performance.mark('pc-instantiated');
        receive(instance);
      })
      .catch((err) => status('The program could not be loaded: ' + err.message));
    return {};
  };

  // Where the time to the first frame goes (web/tests/measure.mjs reads it).
  Module.onRuntimeInitialized = () => performance.mark('pc-main');
  Module.preRun = (Module.preRun || []).concat([function () {
    performance.mark('pc-prerun');
    // The window backend, which in this build is the canvas.
    ENV.PC_VIDEO = 'sdl';
    const address = fromAddress(location.search);
    Object.assign(ENV, address.taken);
    if (address.ignored.length) {
      pc.note = ignoredNote(address.ignored);
      status(pc.note);
    }
    placeFiles();
    if (address.taken.PC_SCRIPT) fetchScript(address.taken);
    if (page.saves && Module.saves) Module.saves.mount(pc.saveFolder);
    FS.trackingDelegate.onOpenFile = (path, flags) => {
      if (path === pc.printerFile && !offering) clearTimeout(printTimer);
      if (Module.saves) Module.saves.opened(path, flags);
    };
    FS.trackingDelegate.onCloseFile = (path) => {
      if (path === pc.printerFile) printerClosed();
      else if (Module.saves) Module.saves.closed(path);
    };
    FS.trackingDelegate.onMovePath = (from, to) => {
      if (Module.saves) Module.saves.moved(from, to);
    };
    FS.trackingDelegate.onDeletePath = (path) => {
      if (Module.saves) Module.saves.deleted(path);
    };
  }]);
  Module.onExit = (code) => {
    Module.exitStatus = code;
    status('The program has ended (status ' + code + ').');
  };
  return pc;
})();
