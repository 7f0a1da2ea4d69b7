// Measuring the pages as a visitor's machine pays for them: the CPU and the
// wake-ups of the whole Chromium process tree (every thread of the browser,
// its GPU, network, audio and renderer processes, from
// /proc/PID/task/*: the run time from schedstat, the wake-ups as the times a
// thread went to sleep of itself from status) while a page sits
// idle after a click and a key, and the time from navigation to the first
// frame with what it waits for. Always side by side with a bare canvas page
// (tests/bare.html), rounds interleaved.
import { readdirSync, readFileSync } from 'node:fs';
import { randomUUID } from 'node:crypto';
import { address, firstFrame, launch, watchErrors } from './harness.mjs';

// A browser whose process tree can be found: its root carries a switch of
// our own, which Chromium ignores.
export async function measuredBrowser() {
  const mark = `--quintavera-measure=${randomUUID()}`;
  const browser = await launch([mark]);
  const root = processes().find((p) => p.cmdline.includes(mark) &&
    !processes().some((q) => q.pid === p.ppid && q.cmdline.includes(mark)));
  if (!root) throw new Error('the browser\'s process was not found');
  browser.rootPid = root.pid;
  return browser;
}

function processes() {
  const all = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'latin1');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = readFileSync(`/proc/${name}/cmdline`, 'latin1').split('\0');
      all.push({ pid: Number(name), ppid, cmdline });
    } catch {
      // gone meanwhile
    }
  }
  return all;
}

// Run time (ns) and sleeps of every thread of the tree under root.
function threadTimes(root) {
  const all = processes();
  const tree = new Set([root]);
  for (let grown = true; grown;) {
    grown = false;
    for (const p of all) {
      if (!tree.has(p.pid) && tree.has(p.ppid)) {
        tree.add(p.pid);
        grown = true;
      }
    }
  }
  const times = new Map();
  for (const pid of tree) {
    let tids = [];
    try {
      tids = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tids) {
      try {
        const task = `/proc/${pid}/task/${tid}`;
        const [run] = readFileSync(`${task}/schedstat`, 'latin1').trim().split(/\s+/).map(Number);
        // Each sleep of its own ends in a wake-up; the times a busy machine
        // took the CPU from it (nonvoluntary) are no wake-ups of the page's.
        const status = readFileSync(`${task}/status`, 'latin1');
        const sleeps = Number(/^voluntary_ctxt_switches:\s*(\d+)/m.exec(status)[1]);
        times.set(`${pid}/${tid}`, { run, sleeps });
      } catch {
        // gone meanwhile
      }
    }
  }
  return times;
}

// CPU (% of a core) and wake-ups per second of the browser over seconds.
export async function treeLoad(browser, seconds) {
  const before = threadTimes(browser.rootPid);
  const t0 = process.hrtime.bigint();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const after = threadTimes(browser.rootPid);
  const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
  let run = 0, sleeps = 0;
  for (const [key, t] of after) {
    const b = before.get(key) || { run: 0, sleeps: 0 };
    run += t.run - b.run;
    sleeps += t.sleeps - b.sleeps;
  }
  return { cpu: run / 1e9 / elapsed * 100, wakeups: sleeps / elapsed };
}

// What each page is given before it is measured idle: the time it takes to
// its resting screen, and a key that makes no sound there (the click and the
// key are the gesture that lets a page sound).
// Spans are measured from 15 s after the first frame, when what a browser
// does after a start and a load has died down, to 25 s: a browser does more
// again from about 27 s on, and globrain starts its demonstration 20 s after
// the last key. Short spans, so that what happens once in that time (the
// browser keeping the page's compiled program in its cache) falls into few.
const settleMs = 15000;

export const idlePages = [
  { name: 'bare canvas', page: 'tests/bare.html', ready: 0, key: 'Enter' },
  { name: 'QUINTAV', page: 'quintav.html', ready: 1000, key: 'Enter' },
  { name: 'globrain', page: 'globrain.html', ready: 9000, key: 'x' }, // the menu ignores it
  { name: 'gallery', page: 'gallery.html', ready: 1000, key: 'Escape' },
];

// globrain's menu after Down, which it answers with a click of the speaker:
// the audio context made for it, and put to sleep again.
export const afterTone = { name: 'globrain after a tone', page: 'globrain.html', ready: 9000,
                           key: 'ArrowDown' };

// Each page idle after a click and a key, rounds interleaved with the bare
// canvas page, each time over windows spans of seconds; the median span of
// each page. The browser's own work now and then (its process's timers, the
// network and storage services) falls into some spans and not others. Each
// page has a browser of its own, so that nothing a page before it left
// running (an audio service, a renderer ending) is counted against it. The
// site's service worker is left out unless worker says: the browser keeps
// it running for half a minute after its last fetch (on that machine 0.02 %
// of a core and 0.8 wake-ups a second more), which is the browser's cost of
// any worker, not the page's at rest.
export async function idleFigures(server, { seconds = 2.5, windows = 4, rounds = 3,
                                            pages = idlePages, worker = false } = {}) {
  const samples = new Map(pages.map((p) => [p.name, []]));
  for (let round = 0; round < rounds; ++round) {
    for (const p of pages) {
      const browser = await measuredBrowser();
      try {
        const options = { serviceWorkers: worker ? 'allow' : 'block' };
        const tab = watchErrors(await browser.newPage(options));
        await tab.goto(address(server, p.page));
        await firstFrame(tab);
        const loaded = Date.now();
        await tab.waitForTimeout(p.ready);
        await tab.click('#screen', { position: { x: 1, y: 1 } });
        await tab.keyboard.press(p.key);
        // The speaker rests two seconds after its last tone.
        await tab.waitForTimeout(Math.max(3000, settleMs - (Date.now() - loaded)));
        for (let w = 0; w < windows; ++w) samples.get(p.name).push(await treeLoad(browser, seconds));
        if (tab.errors.length) throw new Error(`${p.name}: ${tab.errors.join('; ')}`);
      } finally {
        await browser.close();
      }
    }
  }
  return pages.map((p) => {
    const s = samples.get(p.name);
    return { name: p.name, cpu: median(s.map((x) => x.cpu)), wakeups: median(s.map((x) => x.wakeups)) };
  });
}

// Whether a page at rest costs at most 1.5 times what the bare page costs.
// A bare page wakes the browser about twice in a span, so one scheduling
// more or less is half as much again: the page may have one wake-up a span
// and a hundredth of a percent of a core (a quarter of a millisecond a
// span) beyond the 1.5 times. An audio context left running costs fifty
// times the bare page's CPU and more than a hundred times its wake-ups.
export function restsLikeBare(page, bare, seconds = 2.5) {
  return {
    cpu: page.cpu <= 1.5 * bare.cpu + 0.01,
    wakeups: page.wakeups <= 1.5 * bare.wakeups + 1 / seconds,
  };
}

// Navigation to first frame, and where the time went: the page's own
// marks (platform.js) and the arrival of each file. Rounds interleaved
// with the bare canvas page, each load in a fresh context (nothing cached).
export async function firstFrameFigures(server, { rounds = 5, pages } = {}) {
  const browser = await launch();
  const samples = new Map(pages.map((p) => [p.name, []]));
  try {
    for (let round = 0; round < rounds; ++round) {
      for (const p of pages) {
        const context = await browser.newContext();
        const tab = await context.newPage();
        await tab.goto(address(server, p.page));
        await firstFrame(tab);
        samples.get(p.name).push(await tab.evaluate(() => {
          const at = { first: Module.firstFrameMs };
          const file = (n) => n.split('/').pop().split('?')[0];
          for (const e of performance.getEntriesByType('resource')) {
            const ext = file(e.name).split('.').pop();
            const key = ext === 'wasm' ? 'wasm' : ext === 'js' ? 'script' : ext === 'png' ? 'icon' : 'data';
            at[key] = Math.max(at[key] || 0, e.responseEnd);
          }
          at.page = performance.getEntriesByType('navigation')[0].responseEnd;
          for (const m of performance.getEntriesByType('mark')) at[m.name] = m.startTime;
          return at;
        }));
        await context.close();
      }
    }
  } finally {
    await browser.close();
  }
  return pages.map((p) => {
    const s = samples.get(p.name);
    const keys = new Set(s.flatMap((x) => Object.keys(x)));
    const row = { name: p.name };
    for (const k of keys) row[k] = median(s.map((x) => x[k]).filter((v) => v !== undefined));
    return row;
  });
}

export function median(xs) {
  const sorted = [...xs].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
