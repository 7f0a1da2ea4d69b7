// The pages' web server, for `make serve-web` (web/serve) and the browser
// tests alike: it hands out the files the build listed in the folder's
// site.txt and nothing else, on this machine only.
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { extname, join } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// The site's files, as the build last listed them.
function siteFiles(dir) {
  try {
    return new Set(readFileSync(join(dir, 'site.txt'), 'latin1').split('\n').filter(Boolean));
  } catch {
    return new Set();
  }
}

// A server of the site in dir; extra maps further paths to { type, body }
// (the tests' own pages).
export function siteServer(dir, extra = {}) {
  return createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).replace(/^\/+/, '');
    } catch {
      name = null;
    }
    if (name === '') name = 'index.html';
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let type, body;
    if (name !== null && Object.hasOwn(extra, name)) {
      ({ type, body } = extra[name]);
    } else if (name !== null && siteFiles(dir).has(name)) {
      try {
        body = readFileSync(join(dir, name));
      } catch {
        body = null;
      }
      type = types[extname(name)] || 'application/octet-stream';
    }
    if (body == null) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not here.\n');
      return;
    }
    // A new build is taken at the next load.
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(body),
                         'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' });
    res.end(req.method === 'HEAD' ? undefined : body);
  });
}

// Listens on 127.0.0.1:port; resolves to the port, or rejects with the
// listen error (EADDRINUSE for a busy port).
export function listen(server, port) {
  return new Promise((resolve, reject) => {
    const failed = (err) => reject(err);
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', failed);
      resolve(server.address().port);
    });
  });
}
