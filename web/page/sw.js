"use strict";
// The page's service worker: it keeps every file of the page in one cache, named after the
// files' contents when the page was built, and answers from there first, so that the page opens
// and works without a network once it has been loaded.
const kCacheName = "zoruravuv-page-@CACHE_VERSION@";
const kFiles = [
@PAGE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCacheName);
    // Past the browser's own cache, so that a new page is not stored with an old file.
    await cache.addAll(kFiles.map((file) => new Request(file, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("zoruravuv-page-") && name !== kCacheName)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(kCacheName);
    const cached = await cache.match(request, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
