// The browser build, driven as a user would in headless Chromium: real key
// and mouse events, the canvas read back and compared pixel for pixel with
// what the headless backend shows for the same input; a print job that
// becomes a download; a high score kept across a reload.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  canvasPixels, differingPixels, launch, missing, openPage, readPng, runHeadless, serve,
} from './harness.mjs';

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
  async function expectScreen(tab, picture, what, pointer = null, timeoutMs = 20000) {
    const until = Date.now() + timeoutMs;
    let diff;
    do {
      diff = differingPixels(await canvasPixels(tab), picture, pointer);
      if (diff === 0) return;
      await tab.waitForTimeout(200);
    } while (Date.now() < until);
    assert.fail(`${what}: ${diff} pixels differ from the headless picture`);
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
        await press(tab, Array(56).fill('3'), 150);
        await expectScreen(tab, readPng(join(run.dir, 'end.png')), 'End of Survey');
        const download = tab.waitForEvent('download', { timeout: 30000 });
        await press(tab, ['Alt+p', 'Enter']);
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
                         { x, y });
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
      const tab = await openPage(browser, server, 'globrain.html');
      await expectScreen(tab, readPng(join(run.dir, 'menu.png')), 'title menu');
      await press(tab, ['Enter'], 0);
      await expectScreen(tab, readPng(join(run.dir, 'field.png')), 'the field', null, 2000);
      await tab.close();
    } finally {
      run.cleanup();
    }
  });

  test('globrain: a high score outlasts a reload', async () => {
    const tab = await openPage(browser, server, 'globrain.html');
    await tab.waitForTimeout(7000); // the title, then the menu
    // Level 9 on the narrowest board ends a game quickly, with a score of 0
    // that still places in an empty table.
    // The menu: Play, High scores, Level, Set, Width, Sound, Save settings.
    await press(tab, ['Down', 'Down', ...Array(8).fill('Right'), 'Down', 'Down',
                      ...Array(4).fill('Left'), 'Up', 'Up', 'Up', 'Up', 'Enter']);
    const saved = () => tab.evaluate(() => {
      try { return Array.from(FS.readFile('/save/GLOBRAIN.RES')); } catch { return null; }
    });
    // Game over asks for a name; typed, it is saved and kept in storage.
    const until = Date.now() + 90000;
    let asked = false;
    while (!asked && Date.now() < until) {
      await tab.keyboard.type('WEB');
      await tab.keyboard.press('Enter');
      await tab.waitForTimeout(1000);
      asked = (await saved()) !== null;
    }
    assert.ok(asked, 'the game ended and saved its table');
    await tab.waitForTimeout(500); // the browser's storage is written after the save
    await tab.reload();
    await tab.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 20000 });
    const bytes = Buffer.from(await saved());
    assert.ok(bytes.includes(Buffer.from('WEB')), 'the name is in GLOBRAIN.RES after a reload');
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
