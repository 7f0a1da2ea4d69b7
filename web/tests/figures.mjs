// The browser build's figures, measured here side by side with a bare canvas
// page (tests/bare.html) in one run: what a visitor downloads (gzip), the
// time from navigation to the first frame and where it goes, and what a
// page costs at rest after a click and a key, over the whole Chromium
// process tree.
//
//   node web/tests/figures.mjs [ROUNDS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { missing, serve, webDir } from './harness.mjs';
import { afterTone, firstFrameFigures, idleFigures, idlePages, restsLikeBare } from './measure.mjs';

const why = await missing();
if (why) {
  console.log(`figures: cannot measure: ${why}`);
  process.exit(1);
}
const rounds = Number(process.argv[2] || 5);
const pages = idlePages.map(({ name, page }) => ({ name, page }));
const server = await serve();

// A page's own files: the page, its script and program, its data.
function download(page) {
  const html = readFileSync(join(webDir, page), 'latin1');
  const name = page.replace(/\.html$/, '');
  const files = [page, `${name}.js`, `${name}.wasm`];
  const listed = /files: \[([^\]]*)\]/.exec(html);
  if (listed) files.push(...[...listed[1].matchAll(/'([^']+)'/g)].map((m) => m[1]));
  let bytes = 0, gzipped = 0;
  for (const file of files) {
    const data = readFileSync(join(webDir, file));
    bytes += data.length;
    gzipped += gzipSync(data, { level: 9 }).length;
  }
  return { bytes, gzipped };
}

const firsts = await firstFrameFigures(server, { rounds, pages });
const idles = await idleFigures(server, { rounds, pages: [...idlePages, afterTone] });
server.close();

const ms = (v) => (v === undefined ? '–' : `${v.toFixed(0)} ms`);
const [bareFirst, ...programFirsts] = firsts;
console.log(`Browser build, headless Chromium on this machine, medians of ${rounds} interleaved rounds.`);
console.log('');
console.log('Navigation to first frame (each load in a fresh browser context), and where it goes:');
console.log('');
console.log('| page | download (gzip) | script in | program in | compiled | program starts | first frame | after the bare page\'s |');
console.log('|---|---|---|---|---|---|---|---|');
console.log(`| bare canvas | – | – | – | – | – | ${ms(bareFirst.first)} | – |`);
for (const f of programFirsts) {
  const page = pages.find((p) => p.name === f.name).page;
  const d = download(page);
  console.log(`| ${f.name} | ${(d.gzipped / 1024).toFixed(0)} KiB (${(d.bytes / 1024).toFixed(0)} KiB raw) | ` +
              `${ms(f.script)} | ${ms(f.wasm)} | ${ms(f['pc-compiled'])} | ${ms(f['pc-main'])} | ` +
              `${ms(f.first)} | +${(f.first - bareFirst.first).toFixed(0)} ms |`);
}
console.log('');
console.log('At rest after a click and a key, whole process tree, medians of 2.5 s spans 15 to 25 s after the first frame, each page in a browser of its own:');
console.log('');
console.log('| page | CPU | wake-ups | CPU against the bare page | wake-ups against it |');
console.log('|---|---|---|---|---|');
const bareIdle = idles[0];
const programIdles = idles.slice(1, idlePages.length);
for (const r of idles) {
  const ratio = (a, b) => (r === bareIdle ? '–' : `${(a / b).toFixed(2)}×`);
  console.log(`| ${r.name} | ${r.cpu.toFixed(3)} % of a core | ${r.wakeups.toFixed(1)}/s | ` +
              `${ratio(r.cpu, bareIdle.cpu)} | ${ratio(r.wakeups, bareIdle.wakeups)} |`);
}
const sizes = programFirsts.map((f) => download(pages.find((p) => p.name === f.name).page));
const targets = [
  ['under 1 MB gzip each', sizes.every((d) => d.gzipped < 1024 * 1024)],
  ['first frame within 60 ms of the bare page\'s', programFirsts.every((f) => f.first - bareFirst.first <= 60)],
  ['touched and silent, at most 1.5× the bare page\'s CPU and wake-ups (and one wake-up a span)',
   programIdles.every((r) => {
     const rests = restsLikeBare(r, bareIdle);
     return rests.cpu && rests.wakeups;
   })],
];
console.log('');
for (const [what, met] of targets) console.log(`${met ? 'met' : 'NOT met'}: ${what}`);
