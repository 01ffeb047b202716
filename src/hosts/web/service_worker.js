// Keeps one build of the page whole, so that it opens with no network and never mixes two
// builds. Its cache is named after the build, and holds only files whose SHA-256 is this
// build's (written in by cmake/web_build_id.cmake). The page asks for its script as
// index.js?build=<id> and the script for index.wasm so: a build's own files come from its cache;
// another build's (a newer page, fetched from the network) from the network. The page itself is
// asked of the server every time, past the HTTP cache, and taken from the cache only when the
// network does not answer. A new build waits until the page says to take over.
const Build = '@TAMBOREL_BUILD@';
const Digests = @TAMBOREL_DIGESTS@;
const CacheName = 'tamborel-' + Build;
const PageFiles = ['./', 'index.html', 'index.js', 'index.wasm', 'tamborel.svg',
                   'manifest.webmanifest'];

function urlOf(name) {
  return name === 'index.js' || name === 'index.wasm' ? name + '?build=' + Build : name;
}

function hexOf(buffer) {
  return Array.from(new Uint8Array(buffer), function (byte) {
    return byte.toString(16).padStart(2, '0');
  }).join('');
}

// Fetched past the HTTP cache; refused unless its bytes are this build's.
function fetchOwn(name) {
  return fetch(new Request(urlOf(name), { cache: 'reload' })).then(function (answer) {
    if (!answer.ok) throw new Error(name + ': ' + answer.status);
    const kept = answer.clone();
    return answer.arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function (digest) {
      const want = Digests[name === './' ? 'index.html' : name];
      if (want && hexOf(digest) !== want) throw new Error(name + ' is of another build');
      return kept;
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(PageFiles.filter(function (name) {
    return name === './' || Digests[name];
  }).map(function (name) {
    return fetchOwn(name).then(function (answer) { return [name, answer]; });
  })).then(function (answers) {
    return caches.open(CacheName).then(function (cache) {
      return Promise.all(answers.map(function (pair) { return cache.put(urlOf(pair[0]), pair[1]); }));
    });
  }));
});

// Other builds' caches go once this one takes over.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith('tamborel-') && name !== CacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  const message = event.data || {};
  if (message.ask === 'build' && event.ports[0]) event.ports[0].postMessage(Build);
  if (message.take) self.skipWaiting();
});

function kept(request) {
  return caches.open(CacheName).then(function (cache) {
    return cache.match(request, { ignoreSearch: true });
  }).then(function (answer) { return answer || Response.error(); });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const build = url.searchParams.get('build');
  if (build === Build) {
    event.respondWith(caches.open(CacheName).then(function (cache) {
      return cache.match(request);
    }).then(function (answer) { return answer || fetch(request); }));
  } else if (build !== null) {
    event.respondWith(fetch(request.url, { cache: 'no-cache' }));
  } else {
    event.respondWith(fetch(request.url, { cache: 'no-cache' }).then(function (answer) {
      return answer.ok ? answer : kept(request).then(function (copy) {
        return copy.type === 'error' ? answer : copy;
      });
    }, function () { return kept(request); }));
  }
});
