// The browser build's figures, measured here: what a visitor downloads
// (gzip), the time from navigation to the first frame, and the CPU an idle
// page takes (Chromium's own task time, through the DevTools protocol).
//
//   node web/tests/figures.mjs [IDLE_SECONDS]
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, missing, serve, webDir } from './harness.mjs';

const why = await missing();
if (why) {
  console.log(`figures: cannot measure: ${why}`);
  process.exit(1);
}
const idleSeconds = Number(process.argv[2] || 10);
const pages = [['quintav', 'QUINTAV'], ['globrain', 'globrain'], ['gallery', 'gallery']];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await serve();
const browser = await launch();
const rows = [];
for (const [page, name] of pages) {
  let bytes = 0, gzipped = 0;
  for (const ext of ['.html', '.js', '.wasm', '.data']) {
    const path = join(webDir, page + ext);
    if (!existsSync(path)) continue;
    const data = readFileSync(path);
    bytes += data.length;
    gzipped += gzipSync(data, { level: 9 }).length;
  }
  const firsts = [], idles = [];
  for (let run = 0; run < 3; ++run) {
    const tab = await browser.newPage();
    const cdp = await tab.context().newCDPSession(tab);
    await cdp.send('Performance.enable');
    await tab.goto(`http://127.0.0.1:${server.address().port}/${page}.html`);
    await tab.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 20000 });
    firsts.push(await tab.evaluate(() => Module.firstFrameMs));
    // globrain's title runs 6 s before its menu waits: idle after that.
    await tab.waitForTimeout(page === 'globrain' ? 7000 : 1000);
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const before = await task();
    await tab.waitForTimeout(idleSeconds * 1000);
    idles.push((await task() - before) / idleSeconds * 100);
    await tab.close();
  }
  rows.push({ name, bytes, gzipped, first: median(firsts), idle: median(idles) });
}
await browser.close();
server.close();

console.log(`Browser build, headless Chromium on this machine, medians of 3 runs (idle over ${idleSeconds} s):`);
console.log('');
console.log('| page | download (gzip) | navigation to first frame | idle page CPU |');
console.log('|---|---|---|---|');
for (const r of rows) {
  console.log(`| ${r.name} | ${(r.gzipped / 1024).toFixed(0)} KiB (${(r.bytes / 1024).toFixed(0)} KiB raw) | ` +
              `${r.first.toFixed(0)} ms | ${r.idle.toFixed(2)} % of a core |`);
}
const met = rows.every((r) => r.gzipped < 1024 * 1024 && r.first <= 300 && r.idle < 1);
console.log('');
console.log(`targets (under 1 MB gzip, first frame within 300 ms, idle below 1 %): ${met ? 'all met' : 'NOT all met'}`);
