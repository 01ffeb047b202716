// The page around the game: the canvas's size, fullscreen, pictures, and the two files kept in
// the browser's storage (IndexedDB), offered for download and taken in when dropped or picked.
(function () {
  const FilesDirectory = '/tamborel';
  const FileNames = ['score.txt', 'TAMBOREL.CFG'];
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');

  Module['canvas'] = canvas;
  Module['tamborelRequests'] = 0; // bits for the game's host: 1 resized, 2 picture wanted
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
    say('The game has ended. Reload the page to play again.');
  };

  // Storage: loaded before the game starts, saved after every file the game puts in place.
  let storageKept = false; // IndexedDB answered: the files outlive the page
  let saving = false; // a save is running
  let saveAgain = false; // a file changed while it ran

  function saveFiles() {
    if (!storageKept) return;
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) say('The browser\'s storage is full or closed: the files last only until the page is left.');
      if (saveAgain) {
        saveAgain = false;
        saveFiles();
      }
    });
  }

  function pathOf(name) {
    return FilesDirectory + '/' + name;
  }

  // Without storage the directory cannot be written, and the game says so as it does on the
  // desktop of a directory it cannot write.
  function storageUnavailable() {
    try { FS.unmount(FilesDirectory); } catch (notMounted) {}
    FS.chmod(FilesDirectory, 0o555);
    say('The browser keeps no files for this page (private mode?): scores and keys are not saved.');
  }

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    FS.mkdir(FilesDirectory);
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.apply(FS, arguments);
      if (String(to).startsWith(FilesDirectory + '/')) saveFiles();
    };
    // Emscripten's IndexedDB file system stops the program when there is no IndexedDB at all.
    let hasIndexedDB = false;
    try {
      hasIndexedDB = typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (refused) {}
    if (!hasIndexedDB) {
      storageUnavailable();
      return;
    }
    addRunDependency('tamborel-files');
    try {
      FS.mount(IDBFS, {}, FilesDirectory);
    } catch (failure) {
      storageUnavailable();
      removeRunDependency('tamborel-files');
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) storageUnavailable();
      else storageKept = true;
      removeRunDependency('tamborel-files');
    });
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

  // A file of either name, in any case of its letters, takes the place of the game's own.
  function takeIn(files) {
    for (const file of files) {
      const name = FileNames.find(function (n) { return n.toLowerCase() === file.name.toLowerCase(); });
      if (!name) {
        say('Only score.txt and TAMBOREL.CFG can be taken in, not ' + file.name + '.');
        continue;
      }
      file.arrayBuffer().then(function (buffer) {
        try {
          FS.writeFile(pathOf(name), new Uint8Array(buffer));
          saveFiles();
          say(name + ' taken in.');
        } catch (failure) {
          say(name + ' could not be taken in.');
        }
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
