// Touch on the page (after platform.js): in the survey and the gallery a
// finger is the mouse, pressing, dragging and releasing where it touches; in
// globrain, which takes only keys, taps on what the game draws give the
// keys it names. The game's places are its own (game/screen.h,
// game/sprite_layout.h, game/assets/art_screens.cpp), in its 640x350 mode
// pixels. A mouse and the keyboard go on as before: all of this answers
// touches and pens alone.
'use strict';

Module.touch = (function (pc) {
  const { MOVE, BUTTON } = pc.records;
  const touch = { touched: false, asking: false, field: null, busy: false };

  // A sprite cell of the game is 26x20.
  const cell = (x, y) => ({ x1: x, y1: y, x2: x + 25, y2: y + 19 });
  // The arrow keys of the KEYS panel (place::kArrows), and the panel's well:
  // a tap anywhere in the well is the arrow nearest to it.
  const arrows = [
    { code: 'ArrowLeft', at: cell(460, 285) }, { code: 'ArrowRight', at: cell(529, 285) },
    { code: 'ArrowUp', at: cell(495, 256) }, { code: 'ArrowDown', at: cell(495, 314) },
  ];
  const keysWell = { x1: 452, y1: 244, x2: 627, y2: 341 };
  // The help lines "F10  ENDS THE GAME" at (464, 20) and "S    SOUND ON/OFF"
  // at (464, 32), 7 pixels high, across their well.
  const lines = [
    { code: 'F10', typed: '', at: { x1: 456, y1: 12, x2: 623, y2: 29 } },
    { code: 'KeyS', typed: 's', at: { x1: 456, y1: 30, x2: 623, y2: 41 } },
  ];
  // The title menu: item i at (51, 123 + 29i), its sprite 20 high and as
  // wide as game/sprite_layout.h cuts it; Level, Set, Width and Sound have
  // their values beside them up to x = 154. A row reaches halfway to the next.
  const menuX = 51, menuY = (i) => 123 + 29 * i, menuItems = 7;
  const menuWell = { x1: 45, y1: 117, x2: 160, y2: 322 };
  const adjusted = [false, false, true, true, true, false, false]; // Level, Set, Width
  const inside = (r, x, y) => x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;

  function press(code, typed) {
    pc.userActed = true;
    pc.key(code, typed || '', 0);
  }

  // The mode pixel (x, y) as 0xRRGGBB, as the program last drew it.
  function pixel(x, y) {
    const d = pc.sourceContext.getImageData(x, y, 1, 1).data;
    return d[0] << 16 | d[1] << 8 | d[2];
  }

  // The selected menu item, read from the screen: its plate is the one face
  // (a pixel inside its bevel) unlike the other six; -1 when the menu is not
  // shown as such.
  function selectedItem() {
    const faces = [];
    for (let i = 0; i < menuItems; ++i) faces.push(pixel(menuX + 2, menuY(i) + 2));
    const count = (f) => faces.filter((g) => g === f).length;
    const odd = faces.filter((f) => count(f) === 1);
    if (odd.length !== 1 || !faces.some((f) => count(f) === menuItems - 1)) return -1;
    return faces.indexOf(odd[0]);
  }

  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // Up or Down until the item is selected: one key at a time, each seen on
  // the screen before the next, as the menu drops keys typed ahead.
  async function select(item) {
    for (let step = 0; step < menuItems; ++step) {
      const at = selectedItem();
      if (at < 0) return false;
      if (at === item) return true;
      const down = (item - at + menuItems) % menuItems <= menuItems / 2;
      press(down ? 'ArrowDown' : 'ArrowUp');
      for (let waited = 0; waited < 600 && selectedItem() === at; waited += 30) await pause(30);
    }
    return selectedItem() === item;
  }

  // A tap on menu item i: Play, High scores, Sound and Save settings are
  // selected and entered; Level, Set and Width are selected, and once
  // selected a tap on their left half lowers them, on the right half raises.
  async function tapMenu(item, x) {
    const was = selectedItem();
    if (was < 0 || touch.busy) return;
    touch.busy = true;
    try {
      if (!(await select(item))) return;
      if (!adjusted[item]) press('Enter');
      else if (was === item) press(x < (menuWell.x1 + menuWell.x2) / 2 ? 'ArrowLeft' : 'ArrowRight');
    } finally {
      touch.busy = false;
    }
  }

  function tapGame(x, y) {
    if (touch.asking) nameField().focus();
    if (inside(keysWell, x, y)) {
      const centre = (r) => [(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2];
      const distance = (a) => Math.hypot(centre(a.at)[0] - x, centre(a.at)[1] - y);
      press(arrows.reduce((a, b) => (distance(b) < distance(a) ? b : a)).code);
      return;
    }
    const line = lines.find((l) => inside(l.at, x, y));
    if (line) {
      press(line.code, line.typed);
      return;
    }
    if (inside(menuWell, x, y)) {
      const item = Math.max(0, Math.min(menuItems - 1, Math.round((y - menuY(0) - 10) / 29)));
      tapMenu(item, x);
    }
  }

  // Whether the high-score table is asking for a name: the table covers the
  // left panel (its black inside where the panel is grey), heads its rows
  // in red, and draws the entry being made in colour 7 among the names.
  const black = 0x000000, red = 0xff0000, entry = 0xaaffff;
  function someIn(x1, y1, x2, y2, colour) {
    const d = pc.sourceContext.getImageData(x1, y1, x2 - x1 + 1, y2 - y1 + 1).data;
    for (let i = 0; i < d.length; i += 4)
      if ((d[i] << 16 | d[i + 1] << 8 | d[i + 2]) === colour) return true;
    return false;
  }
  function tableAsks() {
    if (page !== 'globrain' || pc.width !== 640 || pc.height !== 350) return false;
    if (![[40, 100], [170, 200], [190, 300]].every(([x, y]) => pixel(x, y) === black)) return false;
    return someIn(55, 78, 100, 92, red) && someIn(55, 106, 145, 302, entry);
  }

  // The hidden field that brings up the on-screen keyboard; what is typed
  // into it goes to the game as keys, and it is emptied for the next name.
  function nameField() {
    if (touch.field) return touch.field;
    const field = document.createElement('input');
    field.id = 'name-field';
    field.type = 'text';
    field.setAttribute('aria-label', 'Your name for the high-score table');
    for (const [name, value] of [['autocomplete', 'off'], ['autocapitalize', 'characters'],
                                 ['autocorrect', 'off'], ['spellcheck', 'false'],
                                 ['enterkeyhint', 'done']])
      field.setAttribute(name, value);
    // Out of sight but focusable; 16 px text, so that no browser zooms to it.
    field.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;opacity:0;' +
      'border:0;padding:0;font-size:16px;pointer-events:none';
    let sent = ''; // what the game has been given of the field's text
    const typeText = (text) => {
      for (const ch of text) {
        const upper = ch.toUpperCase();
        // The key a character is on; the game takes the character itself.
        const code = /^[A-Z]$/.test(upper) ? 'Key' + upper : /^\d$/.test(ch) ? 'Digit' + ch
                     : ch === ' ' ? 'Space' : 'KeyA';
        press(code, ch);
      }
    };
    field.addEventListener('input', () => {
      const now = field.value;
      let same = 0;
      while (same < now.length && same < sent.length && now[same] === sent[same]) ++same;
      for (let i = same; i < sent.length; ++i) press('Backspace');
      typeText(now.slice(same));
      sent = now;
    });
    field.addEventListener('keydown', (e) => {
      if (e.isComposing || e.keyCode === 229) return; // the input event brings it
      if (e.code === 'Enter' || e.key === 'Enter') {
        e.preventDefault();
        press('Enter');
        field.value = sent = '';
        return;
      }
      if (e.key === 'Backspace' && !field.value) {
        e.preventDefault();
        press('Backspace');
        return;
      }
      // A key of a real keyboard: as on the canvas.
      if (e.key.length !== 1 && pc.usages[e.code] !== undefined) {
        e.preventDefault();
        press(e.code, '');
      }
    });
    document.body.appendChild(field);
    touch.field = field;
    return field;
  }

  // Looked at after each frame, and only on a page that has been touched:
  // a keyboard player's page reads nothing back. Three pixels tell the
  // play screen at once.
  function frameShown() {
    if (!touch.touched) return;
    const asks = tableAsks();
    if (asks === touch.asking) return;
    touch.asking = asks;
    const field = nameField();
    if (asks) {
      field.value = '';
      field.dispatchEvent(new Event('input'));
      field.focus();
      pc.status('Type your name (tap the screen if no keyboard shows), then Enter.');
    } else {
      if (document.activeElement === field) pc.canvas.focus();
      pc.status('Tap the arrows of KEYS to play, a menu item to choose it.');
    }
  }

  const page = (Module.page && Module.page.name) || '';
  const finger = (e) => e.pointerType === 'touch' || e.pointerType === 'pen';

  function listen(canvas) {
    // The page neither scrolls nor zooms under a finger on the screen.
    canvas.style.touchAction = 'none';
    document.documentElement.style.overscrollBehavior = 'none';
    let held = null; // the pointer that is the mouse
    canvas.addEventListener('pointerdown', (e) => {
      if (!finger(e)) return;
      e.preventDefault(); // and with it the mouse events a browser makes of a tap
      touch.touched = true;
      pc.userActed = true;
      if (!touch.asking) canvas.focus();
      const [x, y] = pc.modePosition(e);
      if (page === 'globrain') {
        tapGame(x, y);
        return;
      }
      if (held !== null) return;
      held = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      pc.push([MOVE, x, y, 0, 0, 0]);
      pc.push([BUTTON, x, y, 1, 1, 0]);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerId === held) pc.push([MOVE, ...pc.modePosition(e), 0, 0, 0]);
    });
    const release = (e) => {
      if (e.pointerId !== held) return;
      held = null;
      pc.push([BUTTON, ...pc.modePosition(e), 1, 0, 0]);
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    // A browser that still makes mouse events of a touch is told not to.
    canvas.addEventListener('touchend', (e) => {
      if (e.cancelable) e.preventDefault();
    }, { passive: false });
    if (page === 'globrain') {
      const present = pc.present;
      pc.present = function (...args) {
        present.apply(this, args);
        frameShown();
      };
    }
  }

  const open = pc.open;
  pc.open = function (width, height) {
    const first = !pc.canvas;
    open(width, height);
    if (first) listen(pc.canvas);
  };
  touch.tableAsks = tableAsks;
  touch.selectedItem = selectedItem;
  return touch;
})(Module.pc);
