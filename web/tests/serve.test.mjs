// `make serve-web` (web/serve): the pages' files and nothing else of the
// build folder, and a busy port said in one line. Needs the web build only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { source, webDir } from './harness.mjs';

const serve = join(source, 'web/serve');
const why = existsSync(join(webDir, 'site.txt')) ? false : `no web build in ${webDir} (make web)`;

// A port this machine's loopback holds for as long as the returned server.
function holdPort() {
  return new Promise((resolve) => {
    const held = createServer();
    held.listen(0, '127.0.0.1', () => resolve(held));
  });
}

test('web/serve hands out the listed files only', { skip: why }, async () => {
  const held = await holdPort();
  const port = held.address().port;
  held.close();
  const server = spawn(serve, [webDir, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const said = await new Promise((resolve, reject) => {
      server.stdout.once('data', (d) => resolve(String(d)));
      server.once('exit', (code) => reject(new Error(`web/serve ended with ${code}`)));
    });
    assert.equal(said, `Open http://127.0.0.1:${port}/ (the index of the programs); Ctrl+C stops.\n`);
    const get = async (path) => (await fetch(`http://127.0.0.1:${port}${path}`)).status;
    const listed = readFileSync(join(webDir, 'site.txt'), 'latin1').split('\n').filter(Boolean);
    assert.ok(listed.includes('quintav.wasm') && listed.includes('globrain.dat'), listed.join());
    for (const name of listed) assert.equal(await get(`/${name}`), 200, name);
    assert.equal(await get('/'), 200);
    // The build's own files beside the site, and ways out of the folder.
    for (const path of ['/site.txt', '/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt',
                        '/web-build/cmake_install.cmake', '/cmake_install.cmake',
                        '/tests/bare.html', '//etc/passwd']) {
      assert.equal(await get(path), 404, path);
    }
  } finally {
    server.kill();
  }
});

test('web/serve on a busy port says so in one line', { skip: why }, async () => {
  const held = await holdPort();
  try {
    const run = spawnSync(serve, [webDir, String(held.address().port)], { encoding: 'utf8',
                                                                           timeout: 10000 });
    assert.equal(run.status, 1);
    assert.equal(run.stdout, '');
    assert.equal(run.stderr,
                 `serve: port ${held.address().port} is busy; give another with PORT=...\n`);
  } finally {
    held.close();
  }
});
