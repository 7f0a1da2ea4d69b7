// The browser build, driven as a user would in headless Chromium: real key
// and mouse events, the canvas read back and compared pixel for pixel with
// what the headless backend shows for the same input; a print job that
// becomes a download; saved files kept across a reload.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  address, canvasPixels, differingPixels, firstFrame, missing, openPage, pointerBox, readPng,
  runHeadless, servedSiteAndBrowser, watchErrors,
} from './harness.mjs';
import { narrowGame, playToHighScore, startTime } from './globrain-player.mjs';

const why = await missing();
if (why) console.log(`# skipped: ${why}`);

describe('the browser build', { skip: why || false }, () => {
  const site = servedSiteAndBrowser();

  // A game that scores, found once by playing the headless program; a page
  // given the same input, clock and start time plays the same game.
  const scorer = 'ROBOT';
  let scoringScript;
  function highScoreScript() {
    scoringScript ??= playToHighScore(scorer);
    assert.ok(scoringScript, 'the player scored in the headless program');
    return scoringScript;
  }

  // A page of globrain that plays the scoring game from its script and
  // ends with it.
  async function playScoringGame(tab) {
    const script = highScoreScript();
    await tab.route('**/high-score.script', (route) => route.fulfill({ body: script }));
    await tab.goto(address(site.server, 'globrain.html') +
                   `?PC_SCRIPT=high-score.script&PC_CLOCK=virtual&PC_TIME=${startTime}`);
    await tab.waitForFunction(() => window.Module && Module.exitStatus === 124, null,
                              { timeout: 60000 });
  }

  // A file of the page's save folder, or null.
  const saved = (tab, name) => tab.evaluate((path) => {
    try {
      return Array.from(FS.readFile(path));
    } catch {
      return null;
    }
  }, '/save/' + name);

  // The paths the browser's storage holds for the page's origin.
  const stored = (tab) => tab.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/save', 21);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        resolve(keys.result.sort());
      };
      keys.onerror = () => reject(keys.error);
    };
  }));

  // The title menu from Play to Save settings, and its Enter.
  const saveSettings = ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown',
                        'ArrowDown', 'Enter'];

  // Presses keys one at a time, as a person would, slow enough for the
  // BIOS's 15-key buffer.
  async function press(tab, keys, pauseMs = 120) {
    for (const key of keys) {
      await tab.keyboard.press(key);
      await tab.waitForTimeout(pauseMs);
    }
  }

  // Waits until the canvas shows the picture (within a time-out).
  async function expectScreen(tab, picture, what, regions = {}, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    let diff;
    do {
      diff = differingPixels(await canvasPixels(tab), picture, regions);
      if (diff === 0) return;
      await tab.waitForTimeout(200);
    } while (Date.now() < until);
    // The canvas as it was, to look at beside the headless picture.
    const shown = join(tmpdir(), `web-test-${what.replace(/\W+/g, '-')}.png`);
    const url = await tab.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    writeFileSync(shown, Buffer.from(url.split(',')[1], 'base64'));
    assert.fail(`${what}: ${diff} pixels differ from the headless picture (the page: ${shown})`);
  }

  test('QUINTAV: a short survey to its End of Survey dialog, then the report as a download',
    async () => {
      const run = runHeadless('QUINTAV', [
        'wait 1000', 'key Enter', 'wait 1000', 'snap @DIR@/options.png',
        'key Alt+S', 'key Enter', 'key 3 56', 'wait 2000', 'snap @DIR@/end.png',
        'key Alt+P', 'key Enter', 'wait 8000', 'snap @DIR@/printed.png', ''].join('\n'),
      { PC_MOUSE: '0' });
      try {
        assert.equal(run.status, 124, run.stderr);
        const tab = await openPage(site.browser, site.server, 'quintav.html', '?PC_MOUSE=0');
        await press(tab, ['Enter']);
        await expectScreen(tab, readPng(join(run.dir, 'options.png')), 'Survey Options');
        await press(tab, ['Alt+s', 'Enter']);
        await tab.waitForTimeout(1500); // a person reads the first question first
        await press(tab, Array(56).fill('3'), 400);
        await expectScreen(tab, readPng(join(run.dir, 'end.png')), 'End of Survey');
        const download = tab.waitForEvent('download', { timeout: 30000 });
        await press(tab, ['Alt+p', 'Enter'], 1000); // Ok once the question is asked
        const file = await (await download).path();
        assert.deepEqual(readFileSync(file), readFileSync(join(run.dir, 'PRN.TXT')),
          'the download holds the report the headless printer got');
        await expectScreen(tab, readPng(join(run.dir, 'printed.png')), 'after printing');
        assert.deepEqual(tab.errors, []);
        await tab.close();
      } finally {
        run.cleanup();
      }
    });

  test('QUINTAV: the mouse presses the about box\'s Continue button', async () => {
    // Continue's centre in mode pixels, and where the pointer is then drawn.
    const [x, y] = [523, 395];
    const run = runHeadless('QUINTAV',
      ['wait 1000', `click ${x} ${y}`, 'wait 1000', 'snap @DIR@/options.png', ''].join('\n'));
    try {
      assert.equal(run.status, 124, run.stderr);
      const tab = await openPage(site.browser, site.server, 'quintav.html');
      const box = await tab.locator('#screen').boundingBox();
      await tab.mouse.click(box.x + (x + 0.5) * box.width / 640,
                            box.y + (y + 0.5) * box.height / 480);
      await expectScreen(tab, readPng(join(run.dir, 'options.png')), 'Survey Options',
                         { skip: [pointerBox(x, y)] });
      await tab.close();
    } finally {
      run.cleanup();
    }
  });

  test('globrain: the title menu, then a game starts on its field', async () => {
    const run = runHeadless('globrain', [
      'wait 8000', 'snap @DIR@/menu.png', 'key Enter', 'wait 300', 'snap @DIR@/field.png',
      ''].join('\n'));
    try {
      assert.equal(run.status, 124, run.stderr);
      const menu = readPng(join(run.dir, 'menu.png'));
      const tab = await openPage(site.browser, site.server, 'globrain.html');
      await expectScreen(tab, menu, 'title menu');
      await press(tab, ['Enter'], 0);
      // The drops are chance's (the clock seeds them): the board's well is
      // left out, and must show that play has begun.
      const well = { x: 216, y: 24, w: 204, h: 308 };
      await expectScreen(tab, readPng(join(run.dir, 'field.png')), 'the field', { skip: [well] });
      assert.ok(differingPixels(await canvasPixels(tab), menu, { only: well }) > 0,
                'drops are in play');
      await tab.close();
    } finally {
      run.cleanup();
    }
  });

  test('globrain: saved settings outlast a reload', async () => {
    const run = runHeadless('globrain', ['wait 8000', 'snap @DIR@/menu.png', ''].join('\n'));
    assert.equal(run.status, 124, run.stderr);
    const menu = readPng(join(run.dir, 'menu.png'));
    run.cleanup();
    const tab = await openPage(site.browser, site.server, 'globrain.html');
    await expectScreen(tab, menu, 'title menu');
    // The menu: Play, High scores, Level, Set, Width, Sound, Save settings.
    // Level 9 and width 3, then Save settings.
    await press(tab, ['ArrowDown', 'ArrowDown', ...Array(8).fill('ArrowRight'), 'ArrowDown',
                      'ArrowDown', ...Array(4).fill('ArrowLeft'), 'ArrowDown', 'ArrowDown',
                      'Enter']);
    await tab.waitForTimeout(1000); // the browser's storage is written after the save
    const chosen = await canvasPixels(tab);
    const config = () => tab.evaluate(() => Array.from(FS.readFile('/save/globrain.cfg')));
    // Width 3, set 8, level 9, sound on: four little-endian words.
    assert.deepEqual(await config(), [3, 0, 8, 0, 9, 0, 1, 0]);
    await tab.reload();
    await tab.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 20000 });
    assert.deepEqual(await config(), [3, 0, 8, 0, 9, 0, 1, 0], 'kept in the browser');
    // The menu comes back with the saved choices, after the title (the
    // selection back on Play).
    await tab.waitForTimeout(9000);
    await press(tab, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown'],
                200);
    await expectScreen(tab, chosen, 'the menu with the saved settings');
    await tab.close();
  });

  test('globrain: a high score outlasts a reload', async () => {
    const played = runHeadless('globrain', highScoreScript(), { PC_TIME: startTime });
    let headlessScores;
    try {
      assert.equal(played.status, 124, played.stderr);
      headlessScores = readFileSync(join(played.dir, 'GLOBRAIN.RES'));
    } finally {
      played.cleanup();
    }
    const tab = watchErrors(await site.browser.newPage());
    await playScoringGame(tab);
    const scores = await saved(tab, 'GLOBRAIN.RES');
    assert.ok(Buffer.from(scores).includes(scorer), 'the name is in the page\'s score file');
    assert.deepEqual(scores, Array.from(headlessScores), 'the headless game\'s scores');
    await tab.evaluate(() => Module.saves.waitStored());
    // Again without the script: the table from the browser's storage.
    await tab.goto(address(site.server, 'globrain.html'));
    await firstFrame(tab);
    assert.deepEqual(await saved(tab, 'GLOBRAIN.RES'), scores, 'kept in the browser');
    // The High scores screen of width 3 and set 3 shows the entry.
    const keys = [...narrowGame, 'key Down', 'key Enter', 'wait 1000', 'snap @DIR@/scores.png'];
    const shown = runHeadless('globrain', keys.join('\n') + '\n', {},
                              { 'GLOBRAIN.RES': Buffer.from(scores) });
    try {
      assert.equal(shown.status, 124, shown.stderr);
      await tab.click('#screen', { position: { x: 1, y: 1 } });
      await tab.waitForTimeout(9000);
      await press(tab, ['ArrowDown', 'ArrowDown', 'ArrowDown', ...Array(5).fill('ArrowLeft'),
                        'ArrowDown', ...Array(4).fill('ArrowLeft'), ...Array(3).fill('ArrowUp'),
                        'Enter']);
      await expectScreen(tab, readPng(join(shown.dir, 'scores.png')), 'the high scores');
    } finally {
      shown.cleanup();
    }
    assert.deepEqual(tab.errors, []);
    await tab.close();
  });

  // Run in the page before its scripts: the page as if the user had pressed
  // a key already (sound allowed), and every oscillator's start, pitch and
  // stop recorded as the page schedules them on the audio clock.
  function recordWebAudio() {
    Object.defineProperty(Navigator.prototype, 'userActivation', {
      configurable: true, get: () => ({ hasBeenActive: true, isActive: false }),
    });
    const calls = window.webAudioCalls = [];
    const ids = new WeakMap(), owners = new WeakMap();
    let next = 0;
    const id = (node) => {
      if (!ids.has(node)) ids.set(node, ++next);
      return ids.get(node);
    };
    const frequency = Object.getOwnPropertyDescriptor(OscillatorNode.prototype, 'frequency');
    Object.defineProperty(OscillatorNode.prototype, 'frequency', {
      configurable: true,
      get() {
        const param = frequency.get.call(this);
        owners.set(param, this);
        return param;
      },
    });
    const wrap = (proto, name, record) => {
      const original = proto[name];
      proto[name] = function (...args) {
        record(this, ...args);
        return original.apply(this, args);
      };
    };
    wrap(OscillatorNode.prototype, 'start', (node, when) => calls.push(['start', id(node), when]));
    wrap(OscillatorNode.prototype, 'stop', (node, when) => calls.push(['stop', id(node), when]));
    wrap(AudioParam.prototype, 'setValueAtTime', (param, hz, when) => {
      if (owners.has(param)) calls.push(['hz', id(owners.get(param)), hz, when]);
    });
    const value = Object.getOwnPropertyDescriptor(AudioParam.prototype, 'value');
    Object.defineProperty(AudioParam.prototype, 'value', {
      configurable: true,
      get: value.get,
      set(hz) {
        if (owners.has(this)) calls.push(['hz', id(owners.get(this)), hz, null]);
        value.set.call(this, hz);
      },
    });
  }

  // The tones the recorded calls make: each pitch of an oscillator from its
  // time until the next pitch or the oscillator's last stop, in ms of the
  // audio clock; problems with the calls themselves in `wrong`.
  function webAudioTones(calls) {
    const oscillators = new Map();
    for (const [what, id, a, b] of calls) {
      if (!oscillators.has(id)) oscillators.set(id, { start: null, stop: null, pitches: [] });
      const o = oscillators.get(id);
      if (what === 'start') o.start = a;
      else if (what === 'stop') o.stop = a;
      else o.pitches.push({ hz: a, at: b });
    }
    const tones = [], wrong = [];
    for (const [id, o] of oscillators) {
      if (o.pitches[0]?.at !== o.start) wrong.push(`oscillator ${id}: no pitch at its start`);
      o.pitches.forEach((p, i) => {
        const end = i + 1 < o.pitches.length ? o.pitches[i + 1].at : o.stop;
        if (typeof p.at !== 'number' || !(end > p.at)) wrong.push(`oscillator ${id}: pitch ${i}`);
        tones.push({ oscillator: id, at: p.at * 1000, hz: p.hz, length: (end - p.at) * 1000 });
      });
    }
    return { tones: tones.sort((x, y) => x.at - y.at), wrong };
  }

  test('globrain: Web Audio plays the tones where and as long as the speaker decided',
    async () => {
      // The scoring game's sound as the host's speaker decides it (its log,
      // in whole ms), against the page's schedule for the same game.
      const script = highScoreScript();
      const played = runHeadless('globrain', script,
                                 { PC_TIME: startTime, PC_SOUND_LOG: 'sound.log' });
      let log;
      try {
        assert.equal(played.status, 124, played.stderr);
        log = readFileSync(join(played.dir, 'sound.log'), 'latin1').trim().split('\n')
          .map((line) => line.split(' ').map(Number)).map(([ms, hz, length]) => ({ ms, hz, length }));
      } finally {
        played.cleanup();
      }
      const tab = watchErrors(await site.browser.newPage());
      await tab.addInitScript(recordWebAudio);
      await playScoringGame(tab);
      const { tones, wrong } = webAudioTones(await tab.evaluate(() => window.webAudioCalls));
      assert.deepEqual(wrong, []);
      assert.equal(tones.length, log.length, 'every tone of the log is scheduled');
      const far = [];
      for (let i = 0; i < tones.length; ++i) {
        const t = tones[i], l = log[i];
        const off = (t.at - tones[0].at) - (l.ms - log[0].ms);
        // The log rounds each start and length down to the ms; the audio
        // clock counts seconds in floating point.
        const e = 1e-6;
        if (t.hz !== l.hz || Math.abs(off) >= 1 || t.length < l.length - e ||
            t.length >= l.length + 1 + e)
          far.push(`tone ${i}: ${t.hz} Hz at +${(t.at - tones[0].at).toFixed(3)} ms for ` +
                   `${t.length.toFixed(3)} ms; the log: ${l.hz} Hz at +${l.ms - log[0].ms} ` +
                   `for ${l.length}`);
      }
      assert.deepEqual(far.slice(0, 5), [], `${far.length} tones not where the log has them`);
      // A tone that begins where the one before ends goes on with its
      // oscillator, a new pitch of the same wave; after a gap a new one starts.
      let goOn = 0;
      for (let i = 1; i < tones.length; ++i) {
        const backToBack = Math.abs(tones[i - 1].at + tones[i - 1].length - tones[i].at) < 1e-6;
        assert.equal(tones[i].oscillator === tones[i - 1].oscillator, backToBack, `tone ${i}`);
        goOn += backToBack;
      }
      // Among them the throws' sweeps: after the first 20 ms, steps of 4 ms
      // 10 Hz apart on one oscillator.
      const steps = tones.filter((t, i) => i > 0 && t.hz >= 9000 && t.hz === tones[i - 1].hz + 10 &&
                                           t.oscillator === tones[i - 1].oscillator);
      assert.ok(steps.length >= 12, `${steps.length} sweep steps`);
      assert.ok(steps.every((t) => Math.abs(t.length - 4) < 1e-6), 'each step 4 ms');
      assert.ok(goOn > steps.length, 'event tones go on after others too');
      assert.deepEqual(tab.errors, []);
      await tab.close();
    });

  test('globrain: two tabs keep each other\'s saves', async () => {
    // Tab B waits at the menu while tab A saves a score file; then B saves
    // its settings. Each save stores its own file only, and B's copy of the
    // folder takes in A's file as soon as A has stored it.
    const context = await site.browser.newContext();
    const b = await openPage(site.browser, site.server, 'globrain.html', '', context);
    await b.waitForTimeout(9000); // the title, then the menu
    const a = watchErrors(await context.newPage());
    // A key the menu ignores now and then keeps B's demonstration away.
    const awake = setInterval(() => b.keyboard.press('x').catch(() => {}), 4000);
    try {
      await playScoringGame(a);
    } finally {
      clearInterval(awake);
    }
    const scores = await saved(a, 'GLOBRAIN.RES');
    assert.ok(Buffer.from(scores).includes(scorer));
    await b.waitForFunction((expected) => {
      try {
        return FS.readFile('/save/GLOBRAIN.RES').join() === expected;
      } catch {
        return false;
      }
    }, scores.join(), { timeout: 10000 });
    await b.waitForTimeout(500);
    await press(b, saveSettings);
    await b.evaluate(() => Module.saves.waitStored());
    const settings = await saved(b, 'globrain.cfg');
    assert.equal(settings?.length, 8, 'B saved its settings');
    // A third tab finds both.
    const c = await openPage(site.browser, site.server, 'globrain.html', '', context);
    assert.deepEqual(await stored(c), ['/save/GLOBRAIN.RES', '/save/globrain.cfg']);
    assert.deepEqual(await saved(c, 'GLOBRAIN.RES'), scores, 'A\'s scores');
    assert.deepEqual(await saved(c, 'globrain.cfg'), settings, 'B\'s settings');
    for (const tab of [a, b, c]) assert.deepEqual(tab.errors, []);
    await context.close();
  });

  test('the address gives only the settings it may, and none stops the page', async () => {
    const hint = 'Click the screen or press a key to give it the keyboard.';
    const cases = [
      // Settings that name files: none may reach the save folder.
      { page: 'globrain', query: 'PC_FIRST_FRAME_LOG=/save/globrain.cfg',
        ignored: ['PC_FIRST_FRAME_LOG'] },
      { page: 'globrain', query: 'PC_SOUND_LOG=/save/GLOBRAIN.RES&PC_PRINTER=/save/PRN',
        ignored: ['PC_SOUND_LOG', 'PC_PRINTER'] },
      { page: 'globrain', query: 'VELK=/tmp&PC_VIDEO=headless', ignored: ['VELK', 'PC_VIDEO'] },
      // The clock and time come only with a script beside the page.
      { page: 'globrain', query: 'PC_CLOCK=virtual', ignored: ['PC_CLOCK'] },
      { page: 'globrain', query: 'PC_TIME=2026-01-02T03:04:05', ignored: ['PC_TIME'] },
      { page: 'globrain', query: 'PC_SCRIPT=../globrain.html&PC_CLOCK=virtual',
        ignored: ['PC_SCRIPT', 'PC_CLOCK'] },
      { page: 'globrain', query: 'PC_SCRIPT=missing.script&PC_CLOCK=virtual',
        note: /^The input script missing\.script could not be read \(status 404\)/,
        fetchFails: /missing\.script/ },
      // A DOS too old for the survey, or no window, would end it at once.
      { page: 'quintav', query: 'PC_DOS_VERSION=2.0&PC_SCALE=3',
        ignored: ['PC_DOS_VERSION', 'PC_SCALE'] },
      { page: 'quintav', query: 'PC_MOUSE=0', taken: { PC_MOUSE: '0' } },
      { page: 'quintav', query: 'PC_MOUSE=yes', ignored: ['PC_MOUSE'] },
    ];
    for (const c of cases) {
      const what = `${c.page}.html?${c.query}`;
      const tab = await openPage(site.browser, site.server, `${c.page}.html`, `?${c.query}`);
      await tab.waitForTimeout(2500);
      const page = await tab.evaluate(() => ({
        exited: Module.exitStatus,
        message: document.getElementById('message').textContent,
        environment: Object.fromEntries(Object.entries(ENV).filter(([k]) => k.startsWith('PC_'))),
        saves: FS.analyzePath('/save').exists ? FS.readdir('/save').filter((n) => n[0] !== '.') : [],
      }));
      assert.equal(page.exited, undefined, `${what}: the program ended`);
      if (c.ignored) {
        assert.match(page.message, new RegExp(`^Not taken from the address: ${c.ignored.join(', ')} \\(`),
                     what);
      } else {
        assert.match(page.message, c.note || new RegExp(`^${hint}$`), what);
      }
      assert.deepEqual(page.environment, { PC_VIDEO: 'sdl', ...c.taken }, what);
      assert.deepEqual(page.saves, [], `${what}: nothing in the save folder`);
      if (c.page === 'globrain') assert.deepEqual(await stored(tab), [], `${what}: nothing stored`);
      // The browser itself reports the script it could not fetch.
      assert.deepEqual(tab.errors.filter((e) => !(c.fetchFails && c.fetchFails.test(e))), [], what);
      await tab.close();
    }
  });

  test('the program reads the address as the browser does, and no name breaks the page',
    async () => {
      // Names an object of the page's script has of its own start as well.
      const what = 'quintav.html?constructor=1&__proto__=x&toString=&PC_MOUSE=0';
      const tab = await openPage(site.browser, site.server, 'quintav.html',
                                 '?constructor=1&__proto__=x&toString=&PC_MOUSE=0');
      const page = await tab.evaluate(() => ({
        exited: Module.exitStatus,
        message: document.getElementById('message').textContent,
        mouse: ENV.PC_MOUSE,
      }));
      assert.equal(page.exited, undefined, `${what}: the program ended`);
      assert.match(page.message, /^Not taken from the address: constructor, __proto__, toString \(/,
                   what);
      assert.equal(page.mouse, '0', what);
      // Random queries, read by the program and by the browser's own
      // URLSearchParams: the same names and values, as the allowlist takes
      // them.
      const differences = await tab.evaluate(() => {
        const atoms = ['a', 'Z', '0', '9', '_', '-', '.', '.script', '=', '&', '?', '+', ' ', '#',
                       '/', '%', '%2', '%2F', '%2B', '%26', '%3D', '%41', '%5F', '%00', '%0A',
                       '%7F', '%C3', '%A9', '%E2', '%82', '%AC', '%ED', '%A0', '%EF', '%BB',
                       '%BF', '%F0', '%9F', '%98', '%80', '%F4', '%90', '%FF', '%C0', '%e9'];
        const rules = {
          PC_MOUSE: /^[01]$/, PC_SCRIPT: /^[\w-]+\.script$/, PC_CLOCK: /^(virtual|real)$/,
          PC_TIME: /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/,
        };
        const names = [...Object.keys(rules), 'PC_%4DOUSE', 'PC_MOUSE%00', 'x'];
        const values = ['0', '1', '%31', 'real', 'virtual', 'a-b_1.script', '2026-01-02T03:04:05'];
        let seed = 7;
        const pick = (list) => list[(seed = (seed * 48271) % 2147483647) % list.length];
        const found = [];
        for (let i = 0; i < 20000 && found.length < 5; ++i) {
          let query = pick(['?', '', '?&']);
          for (let n = 1 + i % 4; n > 0; --n) {
            let part = pick([pick(names) + '=', '']);
            for (let k = i % 6; k >= 0; --k) part += pick(atoms);
            if (i % 3 === 0) part += pick(values);
            query += part + '&';
          }
          const expected = { taken: {}, ignored: [] };
          new URLSearchParams(query).forEach((value, name) => {
            if (Object.hasOwn(rules, name) && rules[name].test(value)) expected.taken[name] = value;
            else expected.ignored.push(name);
          });
          if (!('PC_SCRIPT' in expected.taken)) {
            for (const name of ['PC_CLOCK', 'PC_TIME']) {
              if (!(name in expected.taken)) continue;
              delete expected.taken[name];
              expected.ignored.push(name);
            }
          }
          const got = Module.pc.fromAddress(query);
          if (JSON.stringify(got) !== JSON.stringify(expected)) found.push({ query, got, expected });
        }
        return found;
      });
      assert.deepEqual(differences, []);
      await tab.close();
    });

  test('the screen: a whole scale where it fills most of the window, even pixels elsewhere',
    async () => {
      // The room is the window less the status line (20 pixels).
      const cases = [
        { page: 'quintav', viewport: [1280, 1000], dpr: 1, shown: [1280, 960], whole: true },
        { page: 'quintav', viewport: [800, 640], dpr: 1, shown: [640, 480], whole: true },
        { page: 'quintav', viewport: [1280, 740], dpr: 2, shown: [1920, 1440], whole: true },
        // 1.83 times: the picture twice over, smoothed down to the room.
        { page: 'quintav', viewport: [1280, 900], dpr: 1, shown: [1173, 880], repeat: [2, 2] },
        { page: 'quintav', viewport: [1280, 640], dpr: 1.5, shown: [1240, 930], repeat: [2, 2] },
        // 350 rows shown as a 4:3 screen: each row three times, then smoothed.
        { page: 'globrain', viewport: [1280, 1000], dpr: 1, shown: [1280, 960], repeat: [2, 3] },
      ];
      for (const c of cases) {
        const what = `${c.page} in ${c.viewport.join('x')} at ${c.dpr}`;
        const context = await site.browser.newContext({
          viewport: { width: c.viewport[0], height: c.viewport[1] }, deviceScaleFactor: c.dpr });
        const tab = watchErrors(await context.newPage());
        await tab.goto(address(site.server, `${c.page}.html`));
        await firstFrame(tab);
        const screen = await tab.evaluate(() => {
          const canvas = document.getElementById('screen');
          const box = canvas.getBoundingClientRect();
          const picture = Module.pc.picture();
          const backing = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
          // Backing pixels that are not the picture's pixel they repeat.
          const kx = canvas.width / picture.width, ky = canvas.height / picture.height;
          const pixels = new Uint32Array(backing.data.buffer);
          const source = new Uint32Array(picture.data.buffer);
          let uneven = 0;
          for (let y = 0; y < canvas.height; ++y)
            for (let x = 0; x < canvas.width; ++x)
              if (pixels[y * canvas.width + x] !==
                  source[Math.floor(y / ky) * picture.width + Math.floor(x / kx)]) ++uneven;
          const dpr = devicePixelRatio;
          return { shown: [box.width * dpr, box.height * dpr], at: [box.left * dpr, box.top * dpr],
                   repeat: [kx, ky], uneven, rendering: canvas.style.imageRendering };
        });
        assert.deepEqual(screen.shown.map(Math.round), c.shown, `${what}: the size`);
        // Layout keeps positions in 64ths of a CSS pixel.
        assert.ok(screen.at.every((v) => Math.abs(v - Math.round(v)) <= c.dpr / 64),
                  `${what}: placed on whole device pixels (${screen.at})`);
        assert.deepEqual(screen.repeat, c.repeat || [1, 1], `${what}: pixels repeated`);
        assert.equal(screen.uneven, 0, `${what}: every pixel repeated alike`);
        assert.equal(screen.rendering, c.whole ? 'pixelated' : 'auto', what);
        assert.deepEqual(tab.errors, [], what);
        await context.close();
      }
    });

  test('the gallery starts and answers F10', async () => {
    const run = runHeadless('gallery',
      ['wait 1000', 'key F10', 'wait 500', 'snap @DIR@/menu.png', ''].join('\n'), { PC_MOUSE: '0' });
    try {
      assert.equal(run.status, 124, run.stderr);
      const tab = await openPage(site.browser, site.server, 'gallery.html', '?PC_MOUSE=0');
      await press(tab, ['F10']);
      await expectScreen(tab, readPng(join(run.dir, 'menu.png')), 'the menu bar open');
      await tab.close();
    } finally {
      run.cleanup();
    }
  });
});
