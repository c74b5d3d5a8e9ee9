// The page's offline copy. web/build writes in the cache's name, made from
// the files' contents, and the list of the files (tools/stamp.js).
const cacheName = 'coins-unbuilt';
const files = [];

// A new build is cached whole before it takes over, and the old copy goes.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The network first, asked to revalidate, so that a new build shows at the
// next load; the copy only when the network does not answer. Files of one
// build are never mixed with another's: the copy is not written here.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    fetch(request.url, { cache: 'no-cache' }).catch(() =>
      caches.match(request, { ignoreSearch: true }).then((copy) => copy ?? Response.error()),
    ),
  );
});
