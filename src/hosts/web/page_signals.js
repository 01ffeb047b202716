// Between the game and the page, before page.js: what wakes the game from its sleep (a key, a
// request of the page, a gamepad connected), the keys line and the tab's title as the game has
// them, and a notice over the picture when the game ended or could not start.
(function () {
  function wake() {
    if (Module['tamborelWake']) Module['tamborelWake']();
  }

  // Bits for the game's host: 1 resized, 2 picture wanted, 4 replay wanted, 8 a touch, 16 the
  // partner control changed. Setting one wakes the game.
  let requests = 0;
  Object.defineProperty(Module, 'tamborelRequests', {
    get: function () { return requests; },
    set: function (value) {
      requests = value;
      if (value) wake();
    },
  });
  window.addEventListener('gamepadconnected', wake);

  // The keys line's places are marked data-key="name"; the game sends "name=label" lines.
  Module['tamborelShowKeys'] = function (text) {
    text.split('\n').forEach(function (line) {
      const at = line.indexOf('=');
      if (at < 0) return;
      document.querySelectorAll('[data-key="' + line.slice(0, at) + '"]').forEach(function (place) {
        place.textContent = line.slice(at + 1);
      });
    });
  };

  // A caption hides the bar and titles the tab, as the boss key wants; none restores both.
  const gameTitle = document.title;
  Module['tamborelShowCaption'] = function (caption) {
    document.title = caption || gameTitle;
    document.body.classList.toggle('disguised', caption !== '');
  };

  // A notice over the picture, with a button that loads the page anew.
  Module['tamborelShowNotice'] = function (text, button) {
    let notice = document.getElementById('notice');
    if (!notice) {
      notice = document.createElement('div');
      notice.id = 'notice';
      notice.setAttribute('role', 'alert');
      (document.getElementById('stage') || document.body).appendChild(notice);
    }
    notice.textContent = '';
    text.split('\n').forEach(function (line) {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      notice.appendChild(paragraph);
    });
    if (button) {
      const again = document.createElement('button');
      again.type = 'button';
      again.id = 'play-again';
      again.textContent = button;
      again.addEventListener('click', function () { location.reload(); });
      notice.appendChild(again);
      again.focus();
    }
  };

  const FromDisk = location.protocol === 'file:';
  function cannotStart(reason) {
    let what = 'The game could not start: ' + reason;
    if (FromDisk)
      what += '\nThis browser does not let a page opened from disk load the game beside it. ' +
              'Open ../offline/index.html instead, which holds the whole game, or serve this ' +
              'directory (python3 -m http.server) and open http://localhost:8000/.';
    else
      what += '\nReload the page; if that does not help, try a current Firefox or Chromium.';
    Module['tamborelShowNotice'](what, 'try again');
  }
  if (typeof WebAssembly !== 'object') {
    cannotStart('this browser runs no WebAssembly.');
  }
  // A refused fetch of index.wasm ends in no abort: from disk, the page tries it itself.
  window.addEventListener('load', function () {
    const wasm = window['wasmBinaryFile'];
    if (!FromDisk || typeof wasm !== 'string' || wasm.indexOf('data:') === 0) return;
    fetch(wasm).then(function () {}, function () {
      if (!Module['calledRun']) cannotStart('its part index.wasm could not be loaded.');
    });
  });
  Module['onAbort'] = function (reason) {
    cannotStart(String(reason || 'the game stopped.').split('.')[0] + '.');
  };
})();
