// The browser build's service worker: it keeps this build's files, so a second visit starts without
// the network. The cache is named after a hash of the build (filled in by make_webapp.mjs); a new
// build brings a new worker, which fills its own cache and drops the older ones once it takes over.
const CACHE = "morlatch-@CACHE_VERSION@";
const FILES = @CACHE_FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith("morlatch-") && key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// The build's own files from the cache (the page's address options, ?scene=..., do not make another
// page); anything else from the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
