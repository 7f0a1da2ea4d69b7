// The browser build, driven as a user would in headless Chromium: real key
// and mouse events, the canvas read back and compared pixel for pixel with
// what the headless backend shows for the same input; a print job that
// becomes a download; saved files kept across a reload.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  canvasPixels, differingPixels, launch, missing, openPage, pointerBox, readPng, runHeadless,
  serve,
} from './harness.mjs';
import { narrowGame, playToHighScore, startTime } from './globrain-player.mjs';

const why = await missing();
if (why) console.log(`# skipped: ${why}`);

describe('the browser build', { skip: why || false }, () => {
  let browser, server;
  before(async () => {
    server = await serve();
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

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
        const tab = await openPage(browser, server, 'quintav.html', '?PC_MOUSE=0');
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
      const tab = await openPage(browser, server, 'quintav.html');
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
      const tab = await openPage(browser, server, 'globrain.html');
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
    const tab = await openPage(browser, server, 'globrain.html');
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
    // A game that scores, found by playing the headless program; the page
    // is given the same input, clock and start time, so the same game.
    const name = 'ROBOT';
    const script = playToHighScore(name);
    assert.ok(script, 'the player scored in the headless program');
    const played = runHeadless('globrain', script, { PC_TIME: startTime });
    let headlessScores;
    try {
      assert.equal(played.status, 124, played.stderr);
      headlessScores = readFileSync(join(played.dir, 'GLOBRAIN.RES'));
    } finally {
      played.cleanup();
    }
    const tab = await browser.newPage();
    await tab.route('**/high-score.script', (route) => route.fulfill({ body: script }));
    const page = `http://127.0.0.1:${server.address().port}/globrain.html`;
    await tab.goto(`${page}?PC_SCRIPT=high-score.script&PC_CLOCK=virtual&PC_TIME=${startTime}`);
    // The end of the script ends the program.
    await tab.waitForFunction(
      () => /status 124/.test(document.getElementById('status').textContent), null,
      { timeout: 60000 });
    const scores = () => tab.evaluate(() => {
      try {
        return Array.from(FS.readFile('/save/GLOBRAIN.RES'));
      } catch {
        return null; // no such file
      }
    });
    const saved = await scores();
    assert.ok(Buffer.from(saved).includes(name), 'the name is in the page\'s score file');
    assert.deepEqual(saved, Array.from(headlessScores), 'the headless game\'s scores');
    await tab.waitForTimeout(1000); // the browser's storage is written after the save
    // Again without the script: the table from the browser's storage.
    await tab.goto(page);
    await tab.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 20000 });
    assert.deepEqual(await scores(), saved, 'kept in the browser');
    // The High scores screen of width 3 and set 3 shows the entry.
    const keys = [...narrowGame, 'key Down', 'key Enter', 'wait 1000', 'snap @DIR@/scores.png'];
    const shown = runHeadless('globrain', keys.join('\n') + '\n', {},
                              { 'GLOBRAIN.RES': Buffer.from(saved) });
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
    await tab.close();
  });

  test('the gallery starts and answers F10', async () => {
    const run = runHeadless('gallery',
      ['wait 1000', 'key F10', 'wait 500', 'snap @DIR@/menu.png', ''].join('\n'), { PC_MOUSE: '0' });
    try {
      assert.equal(run.status, 124, run.stderr);
      const tab = await openPage(browser, server, 'gallery.html', '?PC_MOUSE=0');
      await press(tab, ['F10']);
      await expectScreen(tab, readPng(join(run.dir, 'menu.png')), 'the menu bar open');
      await tab.close();
    } finally {
      run.cleanup();
    }
  });
});
