// The site's service worker: it keeps the files of every page visited in a
// cache of this build, so that a page seen once starts again without the
// network. The build fills in its hash and the pages' files (stamp.cmake);
// a new build is a new worker, which fetches anew what the last one kept and
// then drops the old cache. The saves are not here: they stay in the
// browser's storage, which no build touches.
'use strict';

const build = '@BUILD_HASH@';
// Each page's files, by the page's name.
const pages = @PAGE_FILES@;
const cacheName = 'quintavera-' + build;
const ours = (name) => name.startsWith('quintavera-');
const siteFiles = new Set(Object.values(pages).flat());

// The site's name for a URL (a path below the worker's folder), or null for
// one not of this site.
function siteName(url) {
  const u = new URL(url);
  const base = new URL(self.registration.scope);
  if (u.origin !== base.origin || !u.pathname.startsWith(base.pathname)) return null;
  const name = decodeURIComponent(u.pathname.slice(base.pathname.length)) || 'index.html';
  return siteFiles.has(name) ? name : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const wanted = new Set();
    // The page that registered the worker was loaded without it: its files
    // are fetched here, to be there next time.
    const open = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    for (const client of open) {
      const name = siteName(client.url);
      if (name && pages[name]) pages[name].forEach((f) => wanted.add(f));
    }
    // What an earlier build kept is kept again, as this build has it.
    for (const old of (await caches.keys()).filter((n) => ours(n) && n !== cacheName)) {
      for (const request of await (await caches.open(old)).keys()) {
        const name = siteName(request.url);
        if (name) wanted.add(name);
      }
    }
    const cache = await caches.open(cacheName);
    await cache.addAll([...wanted].map((name) => new Request(name, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (ours(name) && name !== cacheName) await caches.delete(name);
  })());
});

// A site file from this build's cache, else from the network and kept.
// Anything else (an input script a test gives) goes to the network as if
// there were no worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const name = request.method === 'GET' ? siteName(request.url) : null;
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(name); // the address's settings are no part of the file
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') await cache.put(name, response.clone());
    return response;
  })());
});
