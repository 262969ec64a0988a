// The page's service worker: keeps this build's files so the game opens and plays with no
// network. The game server's requests (Lumigrid/...) always go to the network; the game holds
// its reports itself while the server cannot be reached. A new build installs beside the running
// one and takes over at the next start, so a page never mixes files of two builds.
var CACHE = '@CACHE_NAME@';
var FILES = @PRECACHE@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('lumigrid-') === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return;
  var inside = url.pathname.slice(scope.pathname.length);
  if (inside.indexOf('Lumigrid/') === 0) return;  // the game server
  if (request.mode === 'navigate') {
    // The page of this build, whatever the address's query or fragment.
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match('./').then(function (page) { return page || fetch(request); });
    }).catch(function () { return fetch(request); }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        // A language's package, fetched when chosen, is kept from then on (its name is its content's hash).
        if (response.ok && /^lumigrid-[a-z][a-z]\.[0-9a-f]+\.(js|data)$/.test(inside)) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
