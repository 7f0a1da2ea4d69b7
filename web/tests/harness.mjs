// What the browser tests share: the pages served on localhost, headless
// Chromium through playwright-core, the canvas read back, and the same input
// given to the host's headless programs for pictures to compare with.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { listen, siteServer } from '../server.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const source = resolve(here, '../..');
export const webDir = process.env.DISK_WEB_DIR || join(source, 'build-web/web');
export const hostBin = process.env.DISK_HOST_BIN || join(source, 'build/bin');

// Chromium from the PATH (or CHROMIUM), never a browser of the test tool's own.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  return null;
}

// Why these tests cannot run here, or null.
export async function missing() {
  if (!existsSync(join(webDir, 'quintav.html'))) return `no web build in ${webDir} (make web)`;
  if (!existsSync(join(hostBin, 'QUINTAV'))) return `no host build in ${hostBin} (make build)`;
  if (!findChromium()) return 'chromium is not installed (scripts/bootstrap --with-web)';
  try {
    await import('playwright-core');
  } catch {
    return 'playwright-core is not installed (cd web/tests && npm ci)';
  }
  return null;
}

// The site as `make serve-web` serves it, with the tests' own pages
// (tests/bare.html, a canvas and nothing else, to measure against).
export async function serve() {
  const server = siteServer(webDir, {
    'tests/bare.html': { type: 'text/html', body: readFileSync(join(here, 'bare.html')) },
  });
  await listen(server, 0);
  return server;
}

// For a suite (called inside describe): the site served and a browser
// launched before its tests, both closed after them.
export function servedSiteAndBrowser() {
  const site = {};
  before(async () => {
    site.server = await serve();
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    site.server?.close();
  });
  return site;
}

export function address(server, page) {
  return `http://127.0.0.1:${server.address().port}/${page}`;
}

export async function launch(extraArgs = []) {
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required',
           ...extraArgs],
  });
}

// Collects what a tab reports as wrong: uncaught errors and the console's
// errors (a missing file, a failed request), to be empty at the end.
export function watchErrors(tab) {
  const errors = [];
  tab.on('pageerror', (e) => errors.push(e.message));
  tab.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()} (${m.location().url})`);
  });
  tab.errors = errors;
  return tab;
}

export function firstFrame(tab, timeout = 20000) {
  return tab.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout });
}

// Opens a program's page and waits for its first picture.
export async function openPage(browser, server, page, query = '', context = null) {
  const tab = watchErrors(await (context || browser).newPage({ acceptDownloads: true }));
  await tab.goto(address(server, page) + query);
  await firstFrame(tab);
  await tab.click('#screen', { position: { x: 1, y: 1 } });
  return tab;
}

// The picture as the program drew it, as 0xRRGGBB pixels.
export async function canvasPixels(tab) {
  const { width, height, data } = await tab.evaluate(() => {
    const p = Module.pc.picture();
    return { width: p.width, height: p.height, data: Array.from(p.data) };
  });
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; ++i)
    pixels[i] = data[4 * i] << 16 | data[4 * i + 1] << 8 | data[4 * i + 2];
  return { width, height, pixels };
}

// An 8-bit RGB or RGBA PNG, not interlaced, as 0xRRGGBB pixels.
export function readPng(path) {
  const file = readFileSync(path);
  let at = 8, width = 0, height = 0, channels = 3;
  const idat = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      rows[y * stride + x] = p & 0xff;
    }
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; ++i)
    pixels[i] = rows[i * channels] << 16 | rows[i * channels + 1] << 8 | rows[i * channels + 2];
  return { width, height, pixels };
}

// Runs a host program headless on a script; its snapshots and printout.
// files ({name: bytes}) are put in its save folder first.
export function runHeadless(program, script, env = {}, files = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'web-test-'));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(dir, name), bytes);
  const text = script.replace(/@DIR@/g, dir);
  writeFileSync(join(dir, 'input.script'), text);
  const run = spawnSync(join(hostBin, program), [], {
    cwd: dir,
    env: { ...process.env, PC_VIDEO: 'headless', PC_SCRIPT: join(dir, 'input.script'),
           VELK: dir, PC_PRINTER: join(dir, 'PRN.TXT'), ...env },
    encoding: 'latin1',
  });
  return { dir, status: run.status, stderr: run.stderr, cleanup: () => rmSync(dir, { recursive: true }) };
}

// How many pixels differ, outside the rectangles of skip ({x, y, w, h}: the
// mouse pointer, which headless snapshots leave out; what chance decides)
// or, with only, inside it alone.
export function differingPixels(a, b, { skip = [], only = null } = {}) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  const inside = (r, x, y) => x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  let n = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      if (only ? !inside(only, x, y) : skip.some((r) => inside(r, x, y))) continue;
      if (a.pixels[y * a.width + x] !== b.pixels[y * a.width + x]) ++n;
    }
  return n;
}

// The box the pointer may cover when the mouse is at (x, y), with a margin
// for the page's rounding of positions.
export function pointerBox(x, y) {
  return { x: x - 4, y: y - 4, w: 24, h: 32 };
}
