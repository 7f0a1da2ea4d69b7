// The pages as an app: installable, starting offline once visited, and
// played by touch in Chromium's touch emulation. Pictures are the program's
// own (its mode pixels), compared with the headless program given the keys
// the taps stand for.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  address, canvasPixels, differingPixels, findChromium, firstFrame, missing, pointerBox, readPng,
  runHeadless, serve, servedSiteAndBrowser, watchErrors,
} from './harness.mjs';
import { bottomRun, worth } from './globrain-player.mjs';

const why = await missing();
if (why) console.log(`# skipped: ${why}`);

const pages = ['index.html', 'quintav.html', 'globrain.html', 'gallery.html'];

// The program's picture as a PNG in the temporary folder, to look at.
async function dump(tab, what) {
  const file = join(tmpdir(), `app-test-${what.replace(/\W+/g, '-')}.png`);
  const url = await tab.evaluate(() => {
    const p = Module.pc.picture(), c = document.createElement('canvas');
    c.width = p.width;
    c.height = p.height;
    c.getContext('2d').putImageData(p, 0, 0);
    return c.toDataURL('image/png');
  });
  writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  return file;
}

// Waits until the program shows the picture (within a time-out).
async function expectPicture(tab, picture, what, regions = {}, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  let diff, shown;
  do {
    shown = await canvasPixels(tab);
    diff = differingPixels(shown, picture, regions);
    if (diff === 0) return;
    await tab.waitForTimeout(200);
  } while (Date.now() < until);
  const file = await dump(tab, what);
  assert.fail(`${what}: ${diff} pixels differ from the headless picture (the page: ${file})`);
}

async function openProgram(context, server, page, query = '') {
  const tab = watchErrors(await context.newPage());
  await tab.goto(address(server, page) + query);
  await firstFrame(tab);
  return tab;
}

// A finger on mode pixel (x, y).
async function tap(tab, x, y, pauseMs = 250) {
  const { left, top, width, height, w, h } = await tab.evaluate(() => {
    const r = Module.pc.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, w: Module.pc.width,
             h: Module.pc.height };
  });
  await tab.touchscreen.tap(left + (x + 0.5) * width / w, top + (y + 0.5) * height / h);
  await tab.waitForTimeout(pauseMs);
}

describe('the pages as an app', { skip: why || false }, () => {
  const site = servedSiteAndBrowser();

  test('each page is installable, and starts again without the network once visited',
    async () => {
      // A server of its own, to be switched off; a browser profile of its
      // own, as a browser installs nothing from a private window.
      const own = await serve();
      const profile = mkdtempSync(join(tmpdir(), 'app-test-profile-'));
      const { chromium } = await import('playwright-core');
      const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(),
        args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'],
      });
      try {
        for (const page of pages) {
          const tab = await context.newPage();
          await tab.goto(address(own, page));
          if (page !== 'index.html') await firstFrame(tab);
          // The worker has kept the page's files.
          await tab.waitForFunction(async (name) => {
            const registration = await navigator.serviceWorker.getRegistration();
            if (!registration || !registration.active) return false;
            const kept = await Promise.all((await caches.keys()).map(async (c) =>
              (await (await caches.open(c)).keys()).map((r) => new URL(r.url).pathname)));
            return kept.flat().includes('/' + name);
          }, page, { timeout: 20000 });
          const cdp = await context.newCDPSession(tab);
          const { errors, url } = await cdp.send('Page.getAppManifest');
          assert.match(url, new RegExp(page.replace('.html', '') + '\\.webmanifest$'));
          assert.deepEqual(errors, [], `${page}: its manifest`);
          const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
          assert.deepEqual(installabilityErrors, [], `${page}: installable`);
          await tab.close();
        }
        const port = own.address().port;
        const offline = { address: () => ({ port }) };
        await context.setOffline(true);
        own.closeAllConnections();
        await new Promise((resolve) => own.close(resolve));
        for (const page of pages) {
          const tab = watchErrors(await context.newPage());
          await tab.goto(address(offline, page));
          if (page === 'index.html') {
            assert.equal(await tab.title(), 'The Quintavera disk');
          } else {
            await firstFrame(tab);
            const picture = await canvasPixels(tab);
            assert.ok(picture.pixels.some((p) => p !== 0), `${page}: a picture offline`);
          }
          assert.deepEqual(tab.errors, [], page);
          await tab.close();
        }
      } finally {
        await context.close();
        own.close();
        rmSync(profile, { recursive: true, force: true });
      }
    });

  test('QUINTAV: a tap on the about box\'s Continue does what Alt+C does', async () => {
    // Continue's centre in mode pixels.
    const [x, y] = [523, 395];
    const run = runHeadless('QUINTAV',
      ['wait 1000', 'key Alt+C', 'wait 1000', 'snap @DIR@/options.png', ''].join('\n'));
    const context = await site.browser.newContext({ hasTouch: true });
    try {
      assert.equal(run.status, 124, run.stderr);
      const tab = await openProgram(context, site.server, 'quintav.html');
      await tab.waitForTimeout(1000);
      await tap(tab, x, y);
      // The same picture but the pointer, which the tap has brought there.
      await expectPicture(tab, readPng(join(run.dir, 'options.png')), 'Survey Options',
                          { skip: [pointerBox(x, y)] });
      assert.deepEqual(tab.errors, []);
    } finally {
      await context.close();
      run.cleanup();
    }
  });

  test('the gallery: a finger drags a window by its title bar as the mouse does', async () => {
    // From the second window's title bar up and left, in mode pixels.
    const path = [[330, 239], [310, 220], [280, 190], [250, 160]];
    const run = runHeadless('gallery', ['wait 1000', `down ${path[0].join(' ')}`,
                                        ...path.slice(1).map((p) => `move ${p.join(' ')}`),
                                        `up ${path[3].join(' ')}`, 'wait 500',
                                        'snap @DIR@/dragged.png', ''].join('\n'));
    const context = await site.browser.newContext({ hasTouch: true });
    try {
      assert.equal(run.status, 124, run.stderr);
      const tab = await openProgram(context, site.server, 'gallery.html');
      await tab.waitForTimeout(1000);
      const box = await tab.locator('#screen').boundingBox();
      const at = ([x, y]) => ({ x: box.x + (x + 0.5) * box.width / 640,
                                y: box.y + (y + 0.5) * box.height / 480 });
      const cdp = await context.newCDPSession(tab);
      const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                          { type, touchPoints: p ? [at(p)] : [] });
      await touch('touchStart', path[0]);
      for (const p of path.slice(1)) {
        await tab.waitForTimeout(100);
        await touch('touchMove', p);
      }
      await tab.waitForTimeout(100);
      await touch('touchEnd');
      await expectPicture(tab, readPng(join(run.dir, 'dragged.png')), 'the window dragged',
                          { skip: [pointerBox(...path[3])] });
      assert.deepEqual(tab.errors, []);
    } finally {
      await context.close();
      run.cleanup();
    }
  });

  test('a phone held upright is asked to turn; on its side it shows the whole screen',
    async () => {
      const context = await site.browser.newContext({ hasTouch: true, isMobile: true,
                                                 viewport: { width: 390, height: 844 } });
      try {
        const tab = await openProgram(context, site.server, 'quintav.html');
        await tab.waitForFunction(() => document.getElementById('turn')?.style.display === 'flex');
        await tab.setViewportSize({ width: 844, height: 390 });
        await tab.waitForFunction(() => document.getElementById('turn').style.display === 'none');
        const box = await tab.locator('#screen').boundingBox();
        assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 844 &&
                  box.y + box.height <= 390 && box.width > 400, JSON.stringify(box));
        // The page itself does not move under a finger.
        assert.equal(await tab.evaluate(() => getComputedStyle(Module.pc.canvas).touchAction),
                     'none');
      } finally {
        await context.close();
      }
    });

  describe('globrain by touch', () => {
    let context, tab;
    before(async () => {
      context = await site.browser.newContext({ hasTouch: true });
      tab = await openProgram(context, site.server, 'globrain.html');
    });
    after(async () => {
      await context?.close();
    });

    // The middles of the KEYS panel's arrows (game/screen.h) and of the
    // title menu's rows: Play, High scores, Level, Set, Width, Sound, Save.
    const arrow = { left: [472, 294], right: [541, 294], throw: [507, 265], grab: [507, 323] };
    async function tapItem(i) {
      await tap(tab, 90, 133 + 29 * i, 0);
      await tab.waitForFunction((n) => !Module.touch.busy && Module.touch.selectedItem() === n, i,
                                { timeout: 5000 });
      await tab.waitForTimeout(250);
    }
    // The board of a 3-wide game: a letter for each kind, the top row
    // first. A game draws its kinds in shapes and colours of its own, the
    // same sprite for every drop of a kind; a cell showing little but black
    // and grey (and the aim line) is empty.
    const letters = new Map();
    async function board() {
      // The board's cells only: x 231 to 308, y 69 to 328.
      const data = await tab.evaluate(() =>
        Array.from(Module.pc.sourceContext.getImageData(231, 69, 78, 260).data));
      const cellOf = (c, r) => {
        let coloured = 0, sprite = '';
        for (let y = 20 * r; y < 20 * r + 20; ++y)
          for (let x = 26 * c; x < 26 * c + 26; ++x) {
            const i = 4 * (y * 78 + x), p = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
            if (p !== 0 && p !== 0x555555) ++coloured;
            sprite += p.toString(36) + ',';
          }
        if (coloured < 60) return '.';
        if (!letters.has(sprite)) letters.set(sprite, 'ABCDEFGH'[letters.size]);
        return letters.get(sprite);
      };
      return [0, 1, 2].map((c) => {
        let column = '';
        for (let r = 0; r < 13; ++r) column += cellOf(c, r);
        return column.replace(/\.+$/, '');
      });
    }
    // The move to make: five alike if they can vanish, else what leaves the
    // longest like runs to bring together (globrain-player.mjs's measure),
    // never the last move undone, ties broken by chance.
    function choose(columns, last) {
      let best = null;
      for (let from = 0; from < 3; ++from)
        for (let to = 0; to < 3; ++to) {
          const [kind, n] = bottomRun(columns[from]);
          if (from === to || !n || (last && from === last.to && to === last.from)) continue;
          const [onto, m] = bottomRun(columns[to]);
          const after = columns.slice();
          after[from] = columns[from].slice(0, -n);
          after[to] = columns[to] + kind.repeat(n);
          const vanish = onto === kind && n + m >= 5;
          const value = vanish ? Infinity : worth(after) + Math.random();
          if (!best || value > best.value) best = { from, to, vanish, value, kind, n };
        }
      return best;
    }
    // The player's column, by the aim line under it (x = 242 + 26p, down to
    // y = 327), or -1 when none is drawn (no game, or a full column).
    const aimColours = [0x00aa00, 0x55ffff, 0xffffff];
    const playerColumn = () => tab.evaluate((colours) => {
      for (let p = 0; p < 3; ++p) {
        const d = Module.pc.sourceContext.getImageData(242 + 26 * p, 326, 1, 1).data;
        if (colours.includes(d[0] << 16 | d[1] << 8 | d[2])) return p;
      }
      return -1;
    }, aimColours);
    // Under column c by the MOVE arrows, each tap seen before the next (one
    // made while the game is busy is dropped, as a key is).
    async function under(c) {
      for (let tries = 0; tries < 8; ++tries) {
        const p = await playerColumn();
        if (p === c || p < 0) return p === c;
        await tap(tab, ...(p < c ? arrow.right : arrow.left), 0);
        for (let waited = 0; waited < 600 && (await playerColumn()) === p; waited += 30)
          await tab.waitForTimeout(30);
      }
      return false;
    }
    // Waits for the next drop to arrive, then a moment.
    async function nextArrival() {
      const before = (await board()).join('|');
      for (let waited = 0; waited < 5000; waited += 50) {
        if ((await board()).join('|') !== before) return;
        await tab.waitForTimeout(50);
      }
    }

    test('taps on the title menu choose the settings and play, as the keys do', async () => {
      const run = runHeadless('globrain', ['wait 8000', 'key Down 3', 'key Left 5', 'key Down',
                                           'key Left 4', 'wait 500', 'snap @DIR@/menu.png',
                                           'key Up 4', 'key Enter', 'wait 300',
                                           'snap @DIR@/field.png', ''].join('\n'));
      try {
        assert.equal(run.status, 124, run.stderr);
        await tab.waitForTimeout(9000); // the title pictures
        // Set, down to 3 by the MOVE arrow; Width, down to 3.
        await tapItem(3);
        for (let i = 0; i < 5; ++i) await tap(tab, ...arrow.left);
        await tapItem(4);
        for (let i = 0; i < 4; ++i) await tap(tab, ...arrow.left);
        await expectPicture(tab, readPng(join(run.dir, 'menu.png')), 'the menu, width 3 set 3');
        // One tap on Play selects it and plays. The drops are chance's.
        await tap(tab, 90, 133, 0);
        await expectPicture(tab, readPng(join(run.dir, 'field.png')), 'the field',
                            { skip: [{ x: 205, y: 9, w: 235, h: 341 }] });
      } finally {
        run.cleanup();
      }
    });

    test('taps on the KEYS panel grab a run and throw it', async () => {
      // Drops come quickly until a column is four deep, then every few
      // seconds: the taps follow an arrival, and are tried again should a
      // drop come between.
      for (let waited = 0; waited < 20000 && !(await board()).some((c) => c.length >= 4);
           waited += 200)
        await tab.waitForTimeout(200);
      let done = false;
      for (let attempt = 0; attempt < 8 && !done; ++attempt) {
        await nextArrival();
        const before = await board();
        const from = before.findIndex((c) => c.length > 0);
        if (from < 0) continue;
        const [kind, n] = bottomRun(before[from]);
        const to = [0, 1, 2].find((c) => c !== from && bottomRun(before[c])[0] !== kind &&
                                         before[c].length + n < 13);
        if (from < 0 || to === undefined) continue;
        if (!(await under(from))) continue;
        await tap(tab, ...arrow.grab, 250);
        const held = await board();
        if (!(await under(to))) continue;
        await tap(tab, ...arrow.throw, 250);
        const thrown = await board();
        const expectHeld = before.slice();
        expectHeld[from] = before[from].slice(0, -n);
        const expectThrown = expectHeld.slice();
        expectThrown[to] = before[to] + kind.repeat(n);
        const count = (b) => b.join('').replace(/\./g, '').length;
        if (count(thrown) !== count(before)) continue; // a drop came
        assert.deepEqual(held, expectHeld, 'the run grabbed');
        assert.deepEqual(thrown, expectThrown, 'the run thrown');
        done = true;
      }
      assert.ok(done, 'a grab and a throw between two drops');
    });

    test('a name typed into the hidden field reaches the high-score table', async () => {
      // Played by taps until five alike vanish and score, a new game by a
      // tap on Play after a lost one. The score's last digit shows the 0 of
      // the best score (none kept yet) until then.
      const lastDigit = (x, y) => tab.evaluate(([x, y]) =>
        Array.from(Module.pc.sourceContext.getImageData(x, y, 26, 20).data).join(), [x, y]);
      const hasScored = async () => (await lastDigit(566, 122)) !== (await lastDigit(155, 53));
      let scored = false, last = null;
      for (let move = 0; move < 480 && !scored; ++move) {
        if ((await playerColumn()) < 0) {
          await tab.waitForTimeout(1000);
          if ((await playerColumn()) < 0) await tap(tab, 90, 133, 2000); // Play
          continue;
        }
        const choice = choose(await board(), last);
        if (!choice) {
          await tab.waitForTimeout(300);
          continue;
        }
        if (!(await under(choice.from))) continue;
        await tap(tab, ...arrow.grab, 250);
        if (!(await under(choice.to))) continue;
        await tap(tab, ...arrow.throw, choice.vanish ? 1500 : 250);
        last = choice;
        scored = await hasScored();
      }
      assert.ok(scored, 'five alike vanished');
      // The game ends when a column is full (F10 would end it without a
      // score): runs are thrown onto the tallest column until it is.
      const asking = () => tab.evaluate(() => document.activeElement?.id === 'name-field');
      for (let move = 0; move < 40 && !(await asking()); ++move) {
        const columns = await board();
        const tallest = columns.reduce((t, c, i) => (c.length > columns[t].length ? i : t), 0);
        const from = columns.findIndex((c, i) => i !== tallest && c.length > 0);
        if ((await playerColumn()) < 0 || from < 0) {
          await tab.waitForTimeout(500);
          continue;
        }
        if (!(await under(from))) continue;
        await tap(tab, ...arrow.grab, 250);
        if (!(await under(tallest))) continue;
        await tap(tab, ...arrow.throw, 500);
      }
      await tab.waitForFunction(() => document.activeElement?.id === 'name-field', null,
                                { timeout: 15000 }).catch(async () => {
        assert.fail(`the table asks for a name, with the hidden field (${await dump(tab, 'no name asked')})`);
      });
      // As an on-screen keyboard types: text into the field, no key events.
      await tab.keyboard.insertText('Tapper');
      await tab.waitForTimeout(500);
      await tab.keyboard.press('Enter');
      await tab.waitForTimeout(1500); // the browser's storage is written after the save
      const saved = await tab.evaluate(() => Array.from(FS.readFile('/save/GLOBRAIN.RES')));
      assert.ok(Buffer.from(saved).includes('Tapper'), 'the name is in the score file');
      assert.deepEqual(tab.errors, []);
    });

    test('taps on the help lines switch the sound and end the game', async () => {
      // The sound's sprite beside the menu's Sound item (129, 268).
      const soundSprite = () => tab.evaluate(() =>
        Array.from(Module.pc.sourceContext.getImageData(129, 268, 26, 20).data).join());
      await tab.waitForFunction(() => Module.touch.selectedItem() >= 0, null, { timeout: 30000 });
      await tap(tab, 90, 133, 3000); // Play
      assert.ok((await playerColumn()) >= 0, 'a game runs');
      const on = await soundSprite();
      await tap(tab, 500, 34); // "S    SOUND ON/OFF"
      assert.notEqual(await soundSprite(), on, 'the sound switched');
      await tap(tab, 500, 34);
      assert.equal(await soundSprite(), on, 'and back');
      await tab.waitForTimeout(2000);
      assert.ok((await board()).some((c) => c.length), 'drops in play');
      await tap(tab, 500, 21, 500); // "F10  ENDS THE GAME"
      assert.deepEqual(await board(), ['', '', ''], 'the board cleared');
    });
  });
});
