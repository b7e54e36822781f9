// Keeps every file of the bundle at the first visit, so the installed game starts and plays
// with the network off. The bundle script writes the version and the file list below; a new
// version installs beside the old one and, once active, removes the old cache.
const BUNDLE = { version: 'unbuilt', files: [] };
const CACHE = 'thimble-' + BUNDLE.version;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Fresh copies: a file the browser cached over HTTP may belong to the old version.
      .then((cache) => cache.addAll(['./', ...BUNDLE.files].map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('thimble-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
