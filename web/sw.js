// The game's service worker: it answers from its cache first, so that after one visit the game
// starts with no network. Nothing is downloaded for it at the first visit: once the home screen
// shows, the page names the files the visit fetched and the worker keeps them (from the browser's
// cache, where the host lets them stay); a file fetched later (the sounds after the first tap, a
// face) it keeps as it comes. The cache is named after this version (tools/web/pack_pack_site.py writes the
// version and the site's files); a new version keeps what it shares with the old one (same names:
// the same contents), fetches the rest of what the game needs to start, takes over, and deletes
// the old cache.
const VERSION = '__VERSION__';
const FILES = __FILES__;  // by group: "core" starts the game; the others are fetched when wanted
const CACHE = 'pixelshot-' + VERSION;
const BASE = new URL('./', self.location.href).href;
const KNOWN = new Set(Object.values(FILES).flat().map((f) => new URL(f, BASE).href));

// The address a request is kept under: the site's file without its query (a page opened as
// ./?seed=1 is ./), or null when it is not one of the site's files.
function keyOf(url) {
  const u = new URL(url, BASE);
  const key = u.origin + u.pathname;
  return KNOWN.has(key) ? key : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const old = (await caches.keys()).filter((k) => k.startsWith('pixelshot-') && k !== CACHE);
    if (old.length) {
      // An update: the files the versions share come from the old cache, the new version's core
      // files from the network.
      const cache = await caches.open(CACHE);
      const have = new Set();
      for (const name of old) {
        const previous = await caches.open(name);
        for (const request of await previous.keys()) {
          const key = keyOf(request.url);
          // Only names that carry their content's hash are the same file in both versions.
          if (!key || have.has(key) || !/-[0-9a-f]{12}\.[a-z0-9]+$/.test(key)) continue;
          const response = await previous.match(request);
          if (response) { await cache.put(key, response); have.add(key); }
        }
      }
      const missing = FILES.core.map((f) => new URL(f, BASE).href).filter((k) => !have.has(k));
      await cache.addAll(missing.map((k) => new Request(k, {cache: 'no-cache'})));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pixelshot-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page names what its visit fetched: each of the site's files not kept yet is kept.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'keep') return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const keys = [...new Set(event.data.urls.map(keyOf).filter(Boolean))];
    let kept = 0;
    for (const key of keys) {
      if (await cache.match(key)) continue;
      const response = await fetch(key);
      if (response.ok) { await cache.put(key, response); kept++; }
    }
    if (event.source) event.source.postMessage({type: 'kept', version: VERSION, kept, files: keys.length});
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const key = request.method === 'GET' ? keyOf(request.url) : null;
  if (!key) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.status === 200) cache.put(key, response.clone());
    return response;
  })());
});
