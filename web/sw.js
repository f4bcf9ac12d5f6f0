// Keeps every file of the game this browser has fetched, so that after one visit the game starts
// and plays without a network. Each build names its own store (scripts/web writes the name and the
// list of the files every visit needs); an older build's store goes once this one is in charge.
'use strict';
var STORE = 'peekfind-@BUILD@';
var SHELL = @SHELL@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) { return store.addAll(SHELL); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('peekfind-') === 0 && n !== STORE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address may carry options; it is the same page.
  var options = { ignoreSearch: request.mode === 'navigate' };
  event.respondWith(caches.open(STORE).then(function (store) {
    return store.match(request, options).then(function (kept) {
      if (kept) return kept;
      return fetch(request).then(function (response) {
        if (response.ok && response.type === 'basic') store.put(request, response.clone());
        return response;
      });
    });
  }));
});
