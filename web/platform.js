// The page side of the platform's web backend (pc/src/backend_web.cpp): the
// canvas, the keyboard and mouse as events for the program, the speaker as a
// Web Audio square wave, the printer as a download, and globrain's saves in
// the browser's storage. Loaded before the program (emcc --pre-js).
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

  const pc = {
    events: [],
    wakeUp: null,
    canvas: null,
    context: null,
    frame: null, // the picture in the program's memory, as the canvas takes it
    width: 0,
    height: 0,
    audio: null,
    gain: null,
    oscillator: null, // the tone begun and not yet given its length
    queueEnd: 0,
    silentTimer: null,
    framesShown: 0,
  };

  function status(text) {
    const el = document.getElementById('status');
    if (el) el.textContent = text;
  }
  pc.status = status;

  function push(record) {
    pc.events.push(record);
    if (pc.wakeUp) pc.wakeUp();
  }

  function modifierBits(e) {
    let bits = 0;
    if (e.shiftKey) bits |= 0x02;
    if (e.ctrlKey) bits |= 0x04;
    if (e.altKey) bits |= 0x08;
    if (e.getModifierState && e.getModifierState('NumLock')) bits |= 0x20;
    if (e.getModifierState && e.getModifierState('CapsLock')) bits |= 0x40;
    return bits;
  }

  function startAudio() {
    if (pc.audio || typeof AudioContext === 'undefined') return;
    pc.audio = new AudioContext();
  }

  function modePosition(e) {
    const r = pc.canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * pc.width / r.width);
    const y = Math.floor((e.clientY - r.top) * pc.height / r.height);
    return [Math.max(0, Math.min(pc.width - 1, x)), Math.max(0, Math.min(pc.height - 1, y))];
  }

  function listen(canvas) {
    canvas.addEventListener('keydown', (e) => {
      startAudio();
      const usage = usages[e.code];
      if (e.altKey && e.code === 'Enter') {
        e.preventDefault();
        if (document.fullscreenElement) document.exitFullscreen();
        else canvas.requestFullscreen();
        return;
      }
      if (usage === undefined) return;
      // The program has the keyboard: no browser shortcut while it has focus.
      e.preventDefault();
      const typed = e.key.length === 1 ? e.key.codePointAt(0) : 0;
      push([KEY, usage, typed, modifierBits(e), 0, 0]);
    });
    canvas.addEventListener('keyup', (e) => {
      if (usages[e.code] !== undefined) e.preventDefault();
    });
    const button = (e) => (e.button === 0 ? 1 : e.button === 2 ? 2 : e.button === 1 ? 4 : 0);
    canvas.addEventListener('mousemove', (e) => push([MOVE, ...modePosition(e), 0, 0, 0]));
    canvas.addEventListener('mousedown', (e) => {
      startAudio();
      canvas.focus();
      e.preventDefault();
      if (button(e)) push([BUTTON, ...modePosition(e), button(e), 1, 0]);
    });
    window.addEventListener('mouseup', (e) => {
      if (pc.canvas && button(e)) push([BUTTON, ...modePosition(e), button(e), 0, 0]);
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('pagehide', () => push([CLOSE, 0, 0, 0, 0, 0]));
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
    canvas.width = width;
    canvas.height = height;
    canvas.hidden = false;
    pc.width = width;
    pc.height = height;
    pc.context = canvas.getContext('2d', { alpha: false });
    pc.frame = null;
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
    pc.context.putImageData(pc.frame.image, 0, 0, 0, firstRow, pc.width, rowCount);
    ++pc.framesShown;
    if (pc.framesShown === 1 && Module.onFirstFrame) Module.onFirstFrame();
  };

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

  // The speaker as a queue of square-wave tones on the audio clock: a tone
  // begins when those before it have ended and lasts until toneEnd gives its
  // length. The audio context sleeps after two seconds of silence, so a
  // quiet page costs no audio processing. Before the first key or click the
  // browser allows no sound: tones until then are not heard.
  pc.toneBegin = function (hz) {
    const audio = pc.audio;
    if (!audio) return;
    clearTimeout(pc.silentTimer);
    if (audio.state === 'suspended') audio.resume();
    if (!pc.gain) {
      pc.gain = audio.createGain();
      pc.gain.gain.value = 0.05;
      pc.gain.connect(audio.destination);
    }
    const start = Math.max(audio.currentTime, pc.queueEnd || 0);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(pc.gain);
    oscillator.start(start);
    pc.oscillator = { node: oscillator, start };
  };

  pc.toneEnd = function (lengthUs) {
    const tone = pc.oscillator;
    if (!tone) return;
    pc.oscillator = null;
    const end = tone.start + lengthUs / 1e6;
    tone.node.stop(end);
    pc.queueEnd = end;
    const audio = pc.audio;
    pc.silentTimer = setTimeout(() => audio.suspend(), (end - audio.currentTime) * 1000 + 2000);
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
    link.download = (Module.printName || 'printout') + '.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    status('Printed: ' + link.download + ' (' + bytes.length + ' bytes)');
  }

  // Saved files (globrain's settings and scores) are copied to the browser's
  // storage after each save; a failure is said on the page.
  let syncQueued = false;
  function syncSaves() {
    if (syncQueued) return;
    syncQueued = true;
    setTimeout(() => {
      syncQueued = false;
      FS.syncfs(false, (err) => {
        if (err) status('Could not keep the saved files in this browser: ' + err);
      });
    }, 0);
  }

  pc.saveFolder = '/save';
  pc.printerFile = '/PRN.TXT';

  Module.preRun = (Module.preRun || []).concat([function () {
    // The window backend, which in this build is the canvas.
    ENV.PC_VIDEO = 'sdl';
    Object.assign(ENV, Module.pcEnvironment || {});
    ENV.VELK = pc.saveFolder;
    FS.mkdir(pc.saveFolder);
    FS.mount(IDBFS, {}, pc.saveFolder);
    addRunDependency('pc-saves');
    FS.syncfs(true, (err) => {
      if (err) status('Saved files could not be read from this browser: ' + err);
      removeRunDependency('pc-saves');
    });
    // An input script named in the address (PC_SCRIPT=name) is fetched from
    // beside the page into the program's files, so a page plays what a
    // headless run plays (the browser tests give PC_CLOCK=virtual and
    // PC_TIME with it).
    const script = ENV.PC_SCRIPT;
    if (script && /^[\w.-]+$/.test(script)) {
      ENV.PC_SCRIPT = '/' + script;
      addRunDependency('pc-script');
      fetch(script)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))))
        .then((bytes) => FS.writeFile(ENV.PC_SCRIPT, new Uint8Array(bytes)))
        .catch((err) => status('The input script ' + script + ' could not be read: ' + err))
        .finally(() => removeRunDependency('pc-script'));
    }
    FS.trackingDelegate.onOpenFile = (path) => {
      if (path === pc.printerFile && !offering) clearTimeout(printTimer);
    };
    FS.trackingDelegate.onCloseFile = (path) => {
      if (path === pc.printerFile) printerClosed();
      else if (path.startsWith(pc.saveFolder + '/')) syncSaves();
    };
    FS.trackingDelegate.onMovePath = (from, to) => {
      if (to.startsWith(pc.saveFolder + '/')) syncSaves();
    };
  }]);
  Module.onExit = (code) => status('The program has ended (status ' + code + ').');
  return pc;
})();
