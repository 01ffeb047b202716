// Replays on the page, after page.js: the "save replay" button downloads the run so far, and a
// replay picked or dropped on the picture is played by loading the page anew with the replay
// held in the tab's sessionStorage; one named by ?replay=URL is fetched before the game starts.
// A playback writes nothing to the browser's storage.
(function () {
  const HeldKey = 'tamborel-replay';
  const HeldNameKey = 'tamborel-replay-name';
  const Header = 'tamborel replay ';
  const GameFiles = ['score.txt', 'tamborel.cfg'];
  const status = document.getElementById('status');
  const stage = document.getElementById('stage');
  const saveButton = document.getElementById('save-replay');
  const picker = document.getElementById('replay-picker');

  function say(text) {
    status.textContent = text;
  }

  function focusGame() {
    document.getElementById('screen').focus({ preventScroll: true });
  }

  function held() {
    try {
      const text = sessionStorage.getItem(HeldKey);
      const name = sessionStorage.getItem(HeldNameKey);
      sessionStorage.removeItem(HeldKey);
      sessionStorage.removeItem(HeldNameKey);
      return text === null ? null : { text: text, name: name || 'the replay' };
    } catch (unavailable) {
      return null;
    }
  }

  // The game's files stay as storage has them: the playback's copies live in memory only.
  let replay = held();
  let playing = false;
  function takeReplay(found) {
    replay = found;
    Module['tamborelReplayToPlay'] = replay.text;
    delete Module['tamborelFiles'];
  }
  if (replay) takeReplay(replay);

  // ?replay=URL: fetched before the game starts (as the world table's "watch" links ask); one
  // that cannot be fetched, or is not a replay, is said so, and the game starts as it would.
  const asked = replay ? null : new URLSearchParams(location.search).get('replay');
  function fetchAsked(address) {
    let url;
    try {
      url = new URL(address, location.href);
    } catch (unreadable) {
      return Promise.reject('cannot be read as an address');
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:')
      return Promise.reject('is not an http:// or https:// address');
    return fetch(url.href, { credentials: 'omit', cache: 'no-store' }).then(function (answer) {
      if (!answer.ok) throw 'could not be fetched (the server answered ' + answer.status + ')';
      const length = Number(answer.headers.get('Content-Length'));
      if (length > 48 * 1024 * 1024) throw 'is larger than a replay can be';
      return answer.arrayBuffer();
    }, function () { throw 'could not be fetched'; }).then(function (buffer) {
      if (buffer.byteLength > 48 * 1024 * 1024) throw 'is larger than a replay can be';
      const text = asText(new Uint8Array(buffer));
      if (!text.startsWith(Header)) throw 'is not a replay of this game';
      return text;
    });
  }
  if (asked) {
    Module['preRun'] = (Module['preRun'] || []).concat(function () {
      addRunDependency('tamborel-replay-url');
      fetchAsked(asked).then(function (text) {
        takeReplay({ text: text, name: 'the replay at ' + asked });
        // Loaded anew when it ends, the page plays a game of its own, as after a held replay.
        const left = new URL(location.href);
        left.searchParams.delete('replay');
        history.replaceState(history.state, '', left.href);
      }, function (why) {
        say('The replay at ' + asked + ' ' + (typeof why === 'string' ? why : 'could not be read') +
            ': nothing was played.');
      }).finally(function () { removeRunDependency('tamborel-replay-url'); });
    });
  }

  Module['tamborelReplayPlaying'] = function () {
    playing = true;
    document.body.classList.add('replaying');
    if (saveButton) saveButton.disabled = true;
    say('Playing ' + replay.name + ': Space pauses, Escape ends it.');
  };
  Module['tamborelReplayRefused'] = function (reason) {
    say(replay ? replay.name + ': ' + reason : reason);
  };
  const gameEnded = Module['tamborelGameEnded'];
  Module['tamborelGameEnded'] = function () {
    if (!playing) return gameEnded();
    say('');
    Module['tamborelShowNotice']('The replay has ended.', 'play');
  };

  function fileName(stamp) {
    const two = function (n) { return String(n).padStart(2, '0'); };
    return 'tamborel-' + stamp.getFullYear() + two(stamp.getMonth() + 1) + two(stamp.getDate()) +
           '-' + two(stamp.getHours()) + two(stamp.getMinutes()) + two(stamp.getSeconds()) +
           '.replay';
  }

  Module['tamborelSaveReplay'] = function (text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = fileName(new Date());
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    say('The replay of the run so far is saved as ' + link.download + '.');
  };

  // One byte a character, as the game takes it back.
  function asText(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    return text;
  }

  function play(file) {
    const most = Module['tamborelMostReplayBytes'] || 48 * 1024 * 1024;
    if (file.size > most) {
      say(file.name + ' is larger than a replay can be: nothing was played.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      const text = asText(new Uint8Array(buffer));
      if (!text.startsWith(Header)) {
        say(file.name + ' is not a replay of this game: nothing was played.');
        return;
      }
      try {
        sessionStorage.setItem(HeldKey, text);
        sessionStorage.setItem(HeldNameKey, file.name);
      } catch (refused) {
        try { sessionStorage.removeItem(HeldKey); } catch (unavailable) {}
        say(file.name + ' is too large for this browser to hold while the page loads: ' +
            'nothing was played.');
        return;
      }
      location.reload();
    }, function () { say(file.name + ' could not be read: nothing was played.'); });
  }

  if (saveButton) {
    saveButton.addEventListener('click', function () {
      Module['tamborelRequests'] |= 4;
      focusGame();
    });
  }
  if (picker) {
    document.getElementById('pick-replay').addEventListener('click', function () { picker.click(); });
    picker.addEventListener('change', function () {
      if (picker.files.length) play(picker.files[0]);
      picker.value = '';
      focusGame();
    });
  }
  // The game's own files dropped on the picture are taken in as anywhere on the page.
  stage.addEventListener('drop', function (event) {
    const files = event.dataTransfer.files;
    if (!files.length || GameFiles.includes(files[0].name.toLowerCase())) return;
    event.preventDefault();
    event.stopPropagation();
    document.body.classList.remove('dropping');
    play(files[0]);
    focusGame();
  });
})();
