'use strict';
// Keeps the game on the device so it starts from the home screen with no network once played.
// Files asked for with the site's version (?v=...) never change under that name: they come from
// the cache when they are there. The page's own files are asked of the network first, so a new
// build shows as soon as there is one, and come from the cache when there is no network.
const CACHE = 'zedway';

async function versionedFiles() {
  const index = await (await fetch('packages.json', { cache: 'no-cache' })).json();
  const urls = ['./', 'index.html', 'zedway-page.js', 'manifest.webmanifest', 'packages.json',
                'icons/icon-192.png', 'icons/icon-512.png'];
  for (const [f, v] of Object.entries(index.files)) urls.push(f + '?v=' + v.hash);
  for (const p of Object.values(index.packages)) urls.push(p.file + '?v=' + p.hash);
  return urls;
}

self.addEventListener('install', (e) => {
  self.skipWaiting();
  e.waitUntil(versionedFiles().then(async (urls) => (await caches.open(CACHE)).addAll(urls)));
});

self.addEventListener('activate', (e) => {
  // Files of older builds go; the current ones stay.
  e.waitUntil((async () => {
    await self.clients.claim();
    const keep = new Set((await versionedFiles().catch(() => [])).map((u) => new URL(u, self.registration.scope).href));
    if (!keep.size) return;
    const cache = await caches.open(CACHE);
    for (const req of await cache.keys())
      if (new URL(req.url).searchParams.has('v') && !keep.has(req.url)) await cache.delete(req);
  })());
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  e.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (url.searchParams.has('v')) {
      const kept = await cache.match(e.request);
      if (kept) return kept;
      const got = await fetch(e.request);
      if (got.ok) await cache.put(e.request, got.clone());
      return got;
    }
    try {
      const got = await fetch(e.request);
      if (got.ok) await cache.put(e.request.mode === 'navigate' ? './' : e.request, got.clone());
      return got;
    } catch (err) {
      const kept = await cache.match(e.request.mode === 'navigate' ? './' : e.request, { ignoreSearch: e.request.mode === 'navigate' });
      if (kept) return kept;
      throw err;
    }
  })());
});
