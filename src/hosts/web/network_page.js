// Playing with a friend from the page, after partner_page.js. A link with ?join=ADDRESS (or the
// "join" field, which loads the page so) joins the game at that address, as the guest, on the
// host's files copied into memory: the page's own storage is neither read by the game nor
// written. "play with a friend" loads the page anew to host: the game asks a relay for a room
// (this build's, or ?relay=HOST:PORT of the link) and the page shows the link to send. Every
// failure is said, and the game goes on as a local one.
(function () {
  const HostKey = 'tamborel-host-friend';
  const RelayPort = 7421;
  const status = document.getElementById('status');
  const bar = document.getElementById('bar');
  const stage = document.getElementById('stage');
  const params = new URLSearchParams(location.search);
  const pageAddress = location.href.split(/[?#]/)[0];

  function say(text) {
    status.textContent = text;
  }

  // A block laid over the picture.
  function overPicture(id, role, css) {
    const block = document.createElement('div');
    block.id = id;
    block.setAttribute('role', role);
    block.style.cssText = css;
    (stage || document.body).appendChild(block);
    return block;
  }

  function newButton(id, text, onClick) {
    const button = document.createElement('button');
    button.type = 'button';
    if (id) button.id = id;
    button.textContent = text;
    button.addEventListener('click', onClick);
    return button;
  }

  function focusGame() {
    document.getElementById('screen').focus({ preventScroll: true });
  }

  // ws:// for a page served plainly, wss:// for one served over https.
  function socketUrl(address) {
    if (/^wss?:\/\//.test(address)) return address;
    return (location.protocol === 'https:' ? 'wss://' : 'ws://') + address;
  }

  // What a friend may paste: the page's link with ?join=, a relay room's address, HOST:PORT.
  function joinAddressIn(text) {
    text = text.trim();
    try {
      const link = new URL(text);
      if (link.searchParams.get('join')) return link.searchParams.get('join');
    } catch (notALink) {}
    return text;
  }

  function pageWith(search) {
    const relay = params.get('relay');
    if (relay) search.set('relay', relay);
    const text = search.toString();
    return pageAddress + (text ? '?' + text : '');
  }

  function hostingAsked() {
    try {
      const asked = sessionStorage.getItem(HostKey) !== null;
      sessionStorage.removeItem(HostKey);
      return asked;
    } catch (unavailable) {
      return false;
    }
  }
  const joinAt = params.get('join');
  const hosting = !joinAt && hostingAsked();

  // The meeting's notice over the picture: lines, the link to send, and a button.
  let panel = null;
  function showPanel(lines, link, button, action) {
    if (!panel)
      panel = overPicture('meeting', 'alert',
        'position:absolute;inset:0;display:flex;flex-direction:column;' +
        'align-items:center;justify-content:center;padding:16px;text-align:center;' +
        'background:rgba(0,0,0,0.8);color:#fff;font-size:16px');
    panel.textContent = '';
    lines.forEach(function (line) {
      const paragraph = document.createElement('p');
      paragraph.style.cssText = 'margin:4px 0;max-width:40em';
      paragraph.textContent = line;
      panel.appendChild(paragraph);
    });
    if (link) {
      const field = document.createElement('input');
      field.id = 'friend-link';
      field.readOnly = true;
      field.value = link;
      field.style.cssText = 'font:14px monospace;width:min(90%,44em);margin:8px 0';
      field.addEventListener('focus', function () { field.select(); });
      panel.appendChild(field);
      const copy = newButton(null, 'copy the link', function () {
        field.select();
        const done = function () { copy.textContent = 'copied'; };
        if (navigator.clipboard && navigator.clipboard.writeText)
          navigator.clipboard.writeText(link).then(done, function () { document.execCommand('copy'); done(); });
        else if (document.execCommand('copy')) done();
      });
      panel.appendChild(copy);
    }
    if (button) {
      const press = newButton('meeting-button', button, action);
      press.style.marginTop = '12px';
      panel.appendChild(press);
    }
  }
  function hidePanel() {
    if (panel) panel.remove();
    panel = null;
    focusGame();
  }
  function playAlone() {
    location.assign(pageWith(new URLSearchParams()));
  }

  // Asked by the game before it starts (web_network.cpp): 0 nothing, 1 join, 2 host.
  Module['tamborelNetworkWish'] = function (buildRelay) {
    if (joinAt) {
      Module['tamborelNetworkAddress'] = socketUrl(joinAt);
      showPanel(['Joining the game at ' + joinAt + '...'], null, 'play alone instead', playAlone);
      return 1;
    }
    if (!hosting) return 0;
    const relay = params.get('relay') || buildRelay ||
                  (location.hostname ? location.hostname + ':' + RelayPort : '');
    if (!relay) {
      say('No relay is known to this page: open it with ?relay=HOST:PORT to play with a friend.');
      return 0;
    }
    Module['tamborelNetworkAddress'] = socketUrl(relay);
    showPanel(['Asking the relay at ' + relay + ' for a room...'], null, 'play alone instead',
              playAlone);
    return 2;
  };

  Module['tamborelRoomOpen'] = function (room) {
    const join = Module['tamborelNetworkAddress'].replace(/\/+$/, '') + '/join/' + room;
    const link = pageWith(new URLSearchParams({ join: join }));
    Module['tamborelFriendLink'] = link;
    showPanel(['Send this link to your friend:'], link, 'play alone instead', playAlone);
    const waiting = document.createElement('p');
    waiting.textContent = 'The game starts when they open it (the room stays open for two minutes).';
    panel.insertBefore(waiting, panel.lastChild);
  };

  // The guest's game works on the host's files in memory: nothing of it goes to storage, until
  // it goes on alone and the rest of the game is its own.
  let storage = null;
  Module['tamborelNetworkAlone'] = function () {
    if (storage) Module['tamborelFiles'] = storage;
    storage = null;
  };

  Module['tamborelNetworkMet'] = function (host) {
    if (!host) {
      storage = Module['tamborelFiles'];
      delete Module['tamborelFiles'];
    }
    Module['tamborelNetworkPlaying'] = host ? 'host' : 'guest';
    hidePanel();
    say(host ? 'Playing with a friend: the scores are kept here.'
             : 'Playing with a friend on their files: nothing is saved on this page.');
  };

  Module['tamborelNetworkFailed'] = function (problem) {
    const text = 'No game with the friend: ' + problem + '.';
    Module['tamborelNetworkProblem'] = text;
    showPanel([text, 'The game goes on here as a local game.'], null, 'play', hidePanel);
    say(text);
  };

  Module['tamborelNetworkSays'] = function (text) {
    say(text);
  };

  // While the game waits for the other player (waiting_notice.cpp): a band over the top of the
  // picture, which stays seen, until the next frame; hidden with the bar by the boss key.
  let waiting = null;
  Module['tamborelShowWaiting'] = function (text) {
    if (!text) {
      if (waiting) waiting.remove();
      waiting = null;
      return;
    }
    if (!waiting)
      waiting = overPicture('waiting', 'status',
        'position:absolute;top:0;left:0;right:0;padding:8px;' +
        'text-align:center;background:rgba(0,0,0,0.7);color:#fc6;font-size:16px;' +
        'pointer-events:none');
    waiting.textContent = text;
    waiting.hidden = document.body.classList.contains('disguised');
  };

  // The bar's controls: the button, and a field for a friend's link or address.
  const friend = newButton('play-with-friend', 'play with a friend', function () {
    try {
      sessionStorage.setItem(HostKey, '1');
    } catch (unavailable) {
      say('This browser does not let the page remember to host: no game with a friend.');
      return;
    }
    location.assign(pageWith(new URLSearchParams()));
  });
  friend.title = 'ask a relay for a room and send the link';
  const form = document.createElement('form');
  form.id = 'join-form';
  const field = document.createElement('input');
  field.id = 'join-address';
  field.placeholder = 'friend\'s link';
  field.setAttribute('aria-label', 'the link or address of a friend\'s game');
  field.style.cssText = 'font:inherit;width:12em';
  const join = document.createElement('button');
  join.type = 'submit';
  join.id = 'join';
  join.textContent = 'join';
  form.append(field, join);
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    const address = joinAddressIn(field.value);
    if (!address) {
      say('Paste the link the friend sent, or their address, then press join.');
      return;
    }
    location.assign(pageWith(new URLSearchParams({ join: address })));
  });
  if (bar) bar.insertBefore(friend, status);
  if (bar) bar.insertBefore(form, status);

  // Keys typed in the field or the link are the page's, not the game's.
  const touch = Module['tamborelTouch'];
  if (touch) {
    const typing = touch.typing;
    touch.typing = function () {
      const active = document.activeElement;
      return typing() || active === field || (active && active.id === 'friend-link');
    };
  }
})();
