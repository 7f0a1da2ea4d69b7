// What a screen reader in the browser is given: the page's visually hidden
// live regions hold, in order, exactly what the headless program logs for
// the same keys (PC_ANNOUNCE_LOG), polite and assertive apart; and nobody
// sees them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { missing, openPage, runHeadless, servedSiteAndBrowser } from './harness.mjs';

const why = await missing();
if (why) console.log(`# skipped: ${why}`);

// The live regions' paragraphs in the order they came: "polite text".
function regionLines(tab) {
  return tab.evaluate(() => {
    const lines = [];
    for (const level of ['polite', 'assertive'])
      for (const p of document.querySelectorAll(`#announce-${level} p`))
        lines.push([Number(p.dataset.n), `${level} ${p.textContent}`]);
    return lines.sort((a, b) => a[0] - b[0]).map((l) => l[1]);
  });
}

// The questions are drawn at random, from the clock: the line after each
// question's counter is only asked to be a question.
function withoutQuestions(lines) {
  return lines.map((line, i) => {
    if (i === 0 || !/^polite Question \d+ of 56$/.test(lines[i - 1])) return line;
    assert.match(line, /^polite [A-Z].{10,}$/);
    return 'polite (the question)';
  });
}

describe('the live regions', { skip: why || false }, () => {
  const site = servedSiteAndBrowser();

  test('QUINTAV: Survey Options, the first question, Tab and an answer, as the log has them',
    async () => {
      const keys = ['Enter', 'Alt+s', 'Enter', 'Tab', '2'];
      const run = runHeadless('QUINTAV',
        [...keys.map((k) => `key ${k.replace('Alt+s', 'Alt+S')}`), 'wait 1000', ''].join('\n'),
        { PC_MOUSE: '0', PC_ANNOUNCE_LOG: 'said.log' });
      try {
        assert.equal(run.status, 124, run.stderr);
        const logged = readFileSync(join(run.dir, 'said.log'), 'utf8').trim().split('\n')
          .map((line) => line.slice(line.indexOf(' ') + 1));
        assert.ok(logged.includes('assertive Survey Options, dialog'), logged.join('\n'));
        assert.ok(logged.includes('polite Question 2 of 56'), logged.join('\n'));

        const tab = await openPage(site.browser, site.server, 'quintav.html', '?PC_MOUSE=0');
        for (const key of keys) {
          await tab.keyboard.press(key);
          await tab.waitForTimeout(300);
        }
        let shown = [];
        for (const until = Date.now() + 20000; Date.now() < until;) {
          shown = await regionLines(tab);
          if (shown.length >= logged.length) break;
          await tab.waitForTimeout(200);
        }
        assert.deepEqual(withoutQuestions(shown), withoutQuestions(logged));

        // Seen by nobody: one pixel, clipped, off the page's flow.
        const boxes = await tab.evaluate(() => ['polite', 'assertive'].map((level) => {
          const el = document.getElementById(`announce-${level}`);
          const r = el.getBoundingClientRect();
          return { live: el.getAttribute('aria-live'), w: r.width, h: r.height,
                   position: getComputedStyle(el).position };
        }));
        assert.deepEqual(boxes, [
          { live: 'polite', w: 1, h: 1, position: 'absolute' },
          { live: 'assertive', w: 1, h: 1, position: 'absolute' },
        ]);
        assert.deepEqual(tab.errors, []);
        await tab.close();
      } finally {
        run.cleanup();
      }
    });
});
