// The page around the game: the canvas's size, fullscreen, pictures, and the two files kept in
// the browser's storage (IndexedDB), offered for download and taken in when dropped or picked.
(function () {
  const FilesDirectory = '/tamborel';
  const FileNames = ['score.txt', 'TAMBOREL.CFG'];
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');

  Module['canvas'] = canvas;
  Module['tamborelPaints'] = 0; // pictures drawn so far
  Module['tamborelFirstPaintAt'] = null; // performance.now() of the first picture

  function say(text) {
    status.textContent = text;
  }

  function focusGame() {
    canvas.focus({ preventScroll: true });
  }

  // The canvas has as many pixels as its box has device pixels, so the picture stays sharp.
  function fitCanvas(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    Module['tamborelRequests'] |= 1;
  }
  new ResizeObserver(function (entries) {
    const entry = entries[entries.length - 1];
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (box) {
      fitCanvas(box.inlineSize, box.blockSize);
    } else {
      const ratio = window.devicePixelRatio || 1;
      fitCanvas(Math.round(entry.contentRect.width * ratio),
                Math.round(entry.contentRect.height * ratio));
    }
  }).observe(canvas);

  Module['tamborelToggleFullscreen'] = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {
        say('This browser does not let the page go fullscreen.');
      });
    }
    focusGame();
  };

  function offerDownload(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // Pictures are numbered on across visits, as the window numbers them in its directory.
  function nextPictureName() {
    let number = 1;
    try {
      number = Math.max(1, parseInt(localStorage.getItem('tamborel-next-picture'), 10) || 1);
      localStorage.setItem('tamborel-next-picture', String(number + 1));
    } catch (unavailable) {
      number = Module['tamborelNextPicture'] || 1;
    }
    Module['tamborelNextPicture'] = number + 1;
    return 'tamborel-' + String(number).padStart(4, '0') + '.png';
  }

  Module['tamborelSavePicture'] = function (image) {
    const picture = document.createElement('canvas');
    picture.width = image.width;
    picture.height = image.height;
    picture.getContext('2d').putImageData(image, 0, 0);
    const name = nextPictureName();
    picture.toBlob(function (png) {
      if (png) offerDownload(png, name);
      else say('The picture could not be made.');
    }, 'image/png');
  };

  Module['tamborelGameEnded'] = function () {
    Module['tamborelShowNotice']('The game has ended.', 'play again');
  };

  // Storage, shared by every tab of the page: IndexedDB holds the files, in the layout of
  // Emscripten's IndexedDB file system, which earlier versions of the page used; the game works
  // on copies in memory. A cross-tab Web Lock is held from the game's lockFiles to its
  // unlockFiles, as a directory lock on the desktop: taking it brings the copies up to date with
  // storage, and a file the game puts in place is stored before its write counts as done. Only
  // that file is stored, and no file is ever deleted. Each save tells the other tabs, so that
  // their copies stay current where the game reads without the lock.
  const DatabaseName = FilesDirectory;
  const DatabaseVersion = 21;
  const StoreName = 'FILE_DATA';
  const LockName = 'tamborel-files';
  const LockWaitMilliseconds = 10000; // a tab holds the lock for a few reads and writes only
  const news = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LockName) : null;
  let storageKept = false; // IndexedDB answered at the start: the files outlive the page

  function pathOf(name) {
    return FilesDirectory + '/' + name;
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.open(DatabaseName, DatabaseVersion);
      request.onupgradeneeded = function () {
        const db = request.result;
        if (!db.objectStoreNames.contains(StoreName))
          db.createObjectStore(StoreName).createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  // Runs `use` on a transaction of its own, on a connection opened for it: storage cleared
  // meanwhile is simply opened anew.
  function withStore(mode, use) {
    return openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        const transaction = db.transaction(StoreName, mode);
        let result;
        transaction.oncomplete = function () { resolve(result); };
        transaction.onabort = transaction.onerror = function () {
          reject(transaction.error || new Error('aborted'));
        };
        use(transaction.objectStore(StoreName), function (value) { result = value; });
      }).finally(function () { db.close(); });
    });
  }

  // The stored files, by name; a file storage does not hold is left out.
  function readStored() {
    return withStore('readonly', function (store, give) {
      const found = {};
      give(found);
      FileNames.forEach(function (name) {
        const request = store.get(pathOf(name));
        request.onsuccess = function () {
          const entry = request.result;
          if (entry && entry.contents) found[name] = entry;
        };
      });
    });
  }

  function writeStored(name, bytes, mode) {
    return withStore('readwrite', function (store) {
      store.put({ timestamp: new Date(), mode: mode, contents: bytes }, pathOf(name));
    });
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i)
      if (a[i] !== b[i]) return false;
    return true;
  }

  // Puts a file as storage or another tab has it in place of the copy in memory; false when
  // that cannot be done.
  function putInMemory(name, bytes, mode) {
    const path = pathOf(name);
    try {
      if (sameBytes(FS.readFile(path), bytes)) return true;
    } catch (missing) {}
    try {
      FS.writeFile(path, bytes);
      if (mode) FS.chmod(path, mode & 0o7777);
      return true;
    } catch (failure) {
      return false;
    }
  }

  function takeStored(found) {
    Object.keys(found).forEach(function (name) {
      if (!putInMemory(name, new Uint8Array(found[name].contents), found[name].mode))
        say(name + ' as storage holds it could not be taken in.');
    });
  }

  // The copies in memory brought up to date; a file storage lacks is kept, to be stored again.
  function refresh() {
    return readStored().then(takeStored, function () {
      say('The browser\'s storage cannot be read: the files of other tabs may be missing.');
    });
  }

  // Resolves to what lets go of the lock once this tab holds it, or to null when another tab
  // kept it past the wait. Without Web Locks (a page served without https, an old browser) the
  // lock holds within the tab only.
  function takeLock() {
    return new Promise(function (resolve) {
      if (!(navigator.locks && navigator.locks.request)) {
        resolve(function () {});
        return;
      }
      const stop = new AbortController();
      const timer = setTimeout(function () { stop.abort(); }, LockWaitMilliseconds);
      navigator.locks.request(LockName, { signal: stop.signal }, function () {
        clearTimeout(timer);
        return new Promise(resolve);
      }).catch(function () {
        clearTimeout(timer);
        resolve(null);
      });
    });
  }

  // Runs `work` under the lock; null, and `work` not run, when the lock could not be had.
  function underLock(work) {
    return takeLock().then(function (letGo) {
      if (!letGo) return null;
      return Promise.resolve().then(work).finally(letGo);
    });
  }

  // Stores a file put in place under the lock; true once storage holds it.
  function keep(path, locked) {
    const name = path.slice(path.lastIndexOf('/') + 1);
    if (!locked) {
      say('Another tab of the game kept the files too long: ' + name + ' was not saved.');
      return Promise.resolve(false);
    }
    if (!storageKept) return Promise.resolve(false);
    let bytes, mode;
    try {
      bytes = FS.readFile(path);
      mode = FS.stat(path).mode;
    } catch (missing) {
      return Promise.resolve(false);
    }
    return writeStored(name, bytes, mode).then(function () {
      if (news) news.postMessage({ name: name, bytes: bytes, mode: mode });
      return true;
    }, function () {
      say('The browser\'s storage is full or closed: ' + name + ' was not saved.');
      return false;
    });
  }

  // For the game's file lock, held through one save of the game's (hosts/web/page_storage). Both
  // promises end in true or false, never in an error: the game waits for them.
  let gameLetsGo = null;
  Module['tamborelFiles'] = {
    lock: function () {
      return takeLock().then(function (letGo) {
        gameLetsGo = letGo;
        if (!letGo || !storageKept) return letGo !== null;
        return refresh().then(function () { return true; });
      }).catch(function () { return gameLetsGo !== null; });
    },
    release: function () {
      const letGo = gameLetsGo;
      gameLetsGo = null;
      if (letGo) letGo();
    },
    keep: function (path) {
      return keep(path, gameLetsGo !== null).catch(function () { return false; });
    },
  };

  if (news) {
    news.onmessage = function (event) {
      const message = event.data || {};
      if (FileNames.includes(message.name) && message.bytes instanceof Uint8Array &&
          !putInMemory(message.name, message.bytes, message.mode))
        say(message.name + ' as another tab saved it could not be taken in.');
    };
  }

  // Without storage the directory cannot be written, and the game says so as it does on the
  // desktop of a directory it cannot write.
  function storageUnavailable() {
    FS.chmod(FilesDirectory, 0o555);
    say('The browser keeps no files for this page (private mode?): scores and keys are not saved.');
  }

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    FS.mkdir(FilesDirectory);
    let hasIndexedDB = false;
    try {
      hasIndexedDB = typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (refused) {}
    if (!hasIndexedDB) {
      storageUnavailable();
      return;
    }
    addRunDependency('tamborel-files');
    readStored().then(function (found) {
      takeStored(found);
      storageKept = true;
    }, storageUnavailable).finally(function () { removeRunDependency('tamborel-files'); });
  });

  function download(name) {
    let bytes;
    try {
      bytes = FS.readFile(pathOf(name));
    } catch (missing) {
      say('There is no ' + name + ' yet.');
      return;
    }
    offerDownload(new Blob([bytes], { type: 'application/octet-stream' }), name);
  }

  function megabytes(bytes) {
    return (bytes / (1024 * 1024)).toFixed(bytes < 10 * 1024 * 1024 ? 1 : 0) + ' MB';
  }

  // A file of either name, in any case of its letters, takes the place of the game's own, in
  // every tab. One larger than the game reads is refused before a byte of it is read.
  function takeIn(files) {
    const most = Module['tamborelMostFileBytes'];
    for (const file of files) {
      const name = FileNames.find(function (n) { return n.toLowerCase() === file.name.toLowerCase(); });
      if (!name) {
        say('Only score.txt and TAMBOREL.CFG can be taken in, not ' + file.name + '.');
        continue;
      }
      if (!most) {
        say('The game is still starting: take ' + file.name + ' in again in a moment.');
        continue;
      }
      if (file.size > most) {
        say(file.name + ' is ' + megabytes(file.size) + ', larger than the ' + megabytes(most) +
            ' the game reads: it was not taken in.');
        continue;
      }
      file.arrayBuffer().then(function (buffer) {
        const bytes = new Uint8Array(buffer);
        return underLock(function () {
          if (!putInMemory(name, bytes, 0)) return 'refused';
          return keep(pathOf(name), true).then(function (kept) { return kept ? 'kept' : 'memory'; });
        }).then(function (outcome) {
          if (outcome === 'kept') say(name + ' taken in.');
          else if (outcome === 'memory') say(name + ' taken in until the page is left: the browser does not keep it.');
          else if (outcome === 'refused') say(name + ' could not be taken in.');
          else say(name + ' was not taken in: another tab of the game kept the files too long.');
        });
      }, function () { say(file.name + ' could not be read.'); });
    }
  }

  document.getElementById('fullscreen').addEventListener('click', Module['tamborelToggleFullscreen']);
  document.getElementById('picture').addEventListener('click', function () {
    Module['tamborelRequests'] |= 2;
    focusGame();
  });
  document.getElementById('download-scores').addEventListener('click', function () { download('score.txt'); focusGame(); });
  document.getElementById('download-keys').addEventListener('click', function () { download('TAMBOREL.CFG'); focusGame(); });
  const picker = document.getElementById('file-picker');
  document.getElementById('pick').addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    takeIn(picker.files);
    picker.value = '';
    focusGame();
  });
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dropping');
    takeIn(event.dataTransfer.files);
    focusGame();
  });
  canvas.addEventListener('mousedown', focusGame);
  window.addEventListener('load', focusGame);
  focusGame();
})();
