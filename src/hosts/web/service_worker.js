// Keeps the page's files, so that it opens with no network: each is fetched anew when the
// network answers, and taken from the cache when it does not.
const CacheName = 'tamborel-page';
const PageFiles = ['./', 'index.html', 'index.js', 'index.wasm', 'tamborel.svg',
                   'manifest.webmanifest'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CacheName).then(function (cache) { return cache.addAll(PageFiles); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (answer) {
    if (answer.ok) {
      const copy = answer.clone();
      caches.open(CacheName).then(function (cache) { return cache.put(request, copy); });
    }
    return answer;
  }, function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
