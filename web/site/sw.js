// The offline cache: every file of the game is kept when it is fetched, and served from the
// cache when the network does not answer, so the game starts with no network (its own
// no-network panel then takes over). Online, the network comes first, so a new build is never
// mixed with pieces of the old one.
'use strict';
var CACHE = 'kelvora';
var CORE = ['./', 'index.html', 'kelvora-shell.js', 'kelvora.js', 'kelvora.wasm', 'kelvora.data',
            'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(CORE); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    // The page's query string carries the command line; the cached page is the same page.
    return caches.match(request, { ignoreSearch: request.mode === 'navigate' }).then(function (hit) {
      return hit || Response.error();
    });
  }));
});
