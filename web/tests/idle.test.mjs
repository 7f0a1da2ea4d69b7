// What a page costs while nobody uses it, after it was clicked and given a
// key (the gesture that lets it make sound): no more than a bare canvas
// page, measured over the whole Chromium process tree side by side with
// it. A file of its own, so that it runs beside the other browser tests.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { missing, serve } from './harness.mjs';
import { idleFigures, restsLikeBare } from './measure.mjs';

const why = await missing();
if (why) console.log(`# skipped: ${why}`);

describe('the browser build at rest', { skip: why || false }, () => {
  let server;
  before(async () => {
    server = await serve();
  });
  after(() => server?.close());

  test('a touched page that is silent costs what a bare canvas page costs', async () => {
    const [bare, ...pages] = await idleFigures(server, { rounds: 3 });
    for (const page of pages) {
      const figures = `${page.name} ${page.cpu.toFixed(3)} % and ${page.wakeups.toFixed(1)} ` +
        `wake-ups/s, the bare page ${bare.cpu.toFixed(3)} % and ${bare.wakeups.toFixed(1)}/s`;
      console.log(`# ${figures}`);
      const rests = restsLikeBare(page, bare);
      assert.ok(rests.cpu, `CPU: ${figures}`);
      assert.ok(rests.wakeups, `wake-ups: ${figures}`);
    }
  });
});
