// The page's build and its updates, before page_signals.js. The build's id is written in by
// cmake/web_build_id.cmake; the script asks for index.wasm of its own build, so that a page never
// runs with another build's part. Served, the page keeps its files to open with no network
// (service_worker.js); once another build is kept and waits, the bar says so and offers a reload.
(function () {
  const Build = '@TAMBOREL_BUILD@';
  Module['tamborelBuild'] = Build;
  Module['locateFile'] = function (path, prefix) {
    return prefix + path + (path === 'index.wasm' ? '?build=' + Build : '');
  };
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;

  function buildOf(worker) {
    return new Promise(function (resolve) {
      const channel = new MessageChannel();
      channel.port1.onmessage = function (event) { resolve(event.data); };
      worker.postMessage({ ask: 'build' }, [channel.port2]);
    });
  }

  function takeOver(worker) {
    worker.postMessage({ take: true });
  }

  // "A new version: reload", in the bar's message and a button beside it.
  function offer(worker) {
    const status = document.getElementById('status');
    const bar = document.getElementById('bar');
    if (!status || !bar || document.getElementById('new-version')) return;
    status.textContent = 'A new version of the game is ready.';
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'new-version';
    button.textContent = 'reload';
    button.title = 'play the new version';
    button.addEventListener('click', function () {
      navigator.serviceWorker.addEventListener('controllerchange', function () {
        location.reload();
      });
      takeOver(worker);
      setTimeout(function () { location.reload(); }, 3000);
    });
    bar.insertBefore(button, status.nextSibling);
  }

  // A build kept and waiting: this page's own takes over at once; another is offered.
  function waits(worker) {
    buildOf(worker).then(function (build) {
      if (build === Build) takeOver(worker);
      else offer(worker);
    });
  }

  navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' })
    .then(function (registration) {
      if (registration.waiting && navigator.serviceWorker.controller) waits(registration.waiting);
      registration.addEventListener('updatefound', function () {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) waits(worker);
        });
      });
      // A page left open looks for a new build every hour, and when it is shown again.
      function look() { registration.update().catch(function () {}); }
      Module['tamborelLookForUpdate'] = look;
      setInterval(look, 3600 * 1000);
      document.addEventListener('visibilitychange', function () { if (!document.hidden) look(); });
    }, function () {});
})();
