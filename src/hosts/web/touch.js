// Touch controls, after page_signals.js: on a touch screen, or once the page is touched, red's
// buttons at the left edge and purple's at the right, and below the picture a strip with the
// waiting page's answers, or a text field for a line, which the device's own keyboard types
// into. The game tells what the page answers to and what each button types (touch_answers.cpp);
// a tap queues the key, as hexadecimal bytes, and wakes the game.
(function () {
  const RepeatDelayMilliseconds = 500; // as a held key or pad move repeats
  const RepeatEveryMilliseconds = 1000 / 30;
  const Enter = '0d';
  const Backspace = '08';

  const tapped = []; // keys tapped since the game last looked, oldest first
  const bindings = {}; // button name: { hex, repeats }
  let waiting = { kind: 'played', answers: [] };

  function type(hex) {
    if (!hex) return;
    tapped.push(hex);
    Module['tamborelRequests'] |= 8; // wakes the game, which takes the keys at once
  }

  function hexOf(character) {
    return character.charCodeAt(0).toString(16).padStart(2, '0');
  }

  function element(tag, id, className, text) {
    const made = document.createElement(tag);
    if (id) made.id = id;
    if (className) made.className = className;
    if (text) made.textContent = text;
    return made;
  }

  // A button that types while a finger is on it; moves repeat while held. Each finger is its own
  // pointer, so two players press at once.
  function holdButton(name, text) {
    const button = element('button', 'touch-' + name, 'touch-key', text);
    button.type = 'button';
    button.dataset.action = name;
    let delay = null;
    let every = null;
    function stop() {
      clearTimeout(delay);
      clearInterval(every);
      delay = every = null;
      button.classList.remove('held');
    }
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      stop();
      button.classList.add('held');
      if (button.setPointerCapture) {
        try { button.setPointerCapture(event.pointerId); } catch (gone) {}
      }
      const binding = bindings[name] || {};
      type(binding.hex);
      if (binding.repeats) {
        delay = setTimeout(function () {
          every = setInterval(function () { type((bindings[name] || {}).hex); },
                              RepeatEveryMilliseconds);
        }, RepeatDelayMilliseconds);
      }
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
      button.addEventListener(type, stop);
    });
    return button;
  }

  // Three by three, walking toward the middle of the screen.
  function cluster(colour, walk) {
    const box = element('div', 'touch-' + colour, 'touch-cluster');
    box.setAttribute('aria-label', colour);
    const inward = walk === 'right';
    const places = [
      [null, 'Up', null],
      inward ? ['Rotate', 'Drop', 'Walk'] : ['Walk', 'Drop', 'Rotate'],
      [null, 'Down', null],
    ];
    const texts = { Up: '\u2191', Down: '\u2193', Walk: inward ? 'walk \u2192' : '\u2190 walk',
                    Rotate: 'turn', Drop: 'slide' };
    places.forEach(function (row) {
      row.forEach(function (action) {
        box.appendChild(action ? holdButton(colour + action, texts[action])
                               : element('span', null, 'touch-gap'));
      });
    });
    // Who plays the colour (partner_page.js), under its keys rather than in the bar.
    const partner = document.getElementById('partner-' + colour);
    if (partner) {
      partner.classList.add('touch-partner');
      box.appendChild(partner);
    }
    return box;
  }

  const strip = element('div', 'touch-strip');
  const form = element('form', 'touch-line');
  const field = element('input', 'touch-field');
  field.type = 'text';
  field.setAttribute('autocomplete', 'off');
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('spellcheck', 'false');
  field.setAttribute('enterkeyhint', 'done');
  field.setAttribute('aria-label', 'the line the game asks for');
  const fieldEnter = element('button', 'touch-enter', 'touch-answer', 'Enter');
  fieldEnter.type = 'submit';
  form.appendChild(field);
  form.appendChild(fieldEnter);
  let fieldText = ''; // what the game has been given of the line

  // The field's text as the game has it: letters taken away are rubbed out, new ones typed.
  // Only characters a key gives reach the game, and only those stay in the field.
  field.addEventListener('input', function () {
    const now = field.value.replace(/[^\x20-\x7e]/g, '');
    let same = 0;
    while (same < now.length && same < fieldText.length && now[same] === fieldText[same]) ++same;
    for (let i = same; i < fieldText.length; ++i) type(Backspace);
    for (let i = same; i < now.length; ++i) type(hexOf(now[i]));
    fieldText = now;
    if (field.value !== now) field.value = now;
  });
  // What the field holds is rubbed out of the game's line, and the field emptied.
  function rubOut() {
    for (let i = 0; i < fieldText.length; ++i) type(Backspace);
    field.value = fieldText = '';
  }
  // Enter in an empty field gives the line's first answer ("keep" the key a prompt has), when
  // it has one.
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    const first = waiting.answers[0];
    type(fieldText === '' && first ? first.hex : Enter);
    field.value = fieldText = '';
  });

  // An answer types its keys (hexadecimal values, space-separated); on a line, in place of what
  // the field holds.
  function answerButton(hex, label) {
    const button = element('button', null, 'touch-answer', label);
    button.type = 'button';
    button.dataset.key = hex;
    button.addEventListener('click', function () {
      if (waiting.kind === 'line') rubOut();
      type(hex);
    });
    return button;
  }

  function showStrip() {
    strip.textContent = '';
    if (waiting.kind === 'line') {
      // "keep" first, beside the field; "none" after Enter.
      const answers = waiting.answers.map(function (answer) {
        return answerButton(answer.hex, answer.label);
      });
      if (answers.length) strip.appendChild(answers[0]);
      strip.appendChild(form);
      answers.slice(1).forEach(function (button) { strip.appendChild(button); });
      if (document.body.classList.contains('touch')) field.focus({ preventScroll: true });
      return;
    }
    if (field === document.activeElement) field.blur();
    field.value = fieldText = '';
    if (waiting.kind === 'answers') {
      waiting.answers.forEach(function (answer) {
        strip.appendChild(answerButton(answer.hex, answer.label));
      });
    } else {
      ['boss', 'quit'].forEach(function (name) {
        const binding = bindings[name];
        if (binding && binding.hex) strip.appendChild(answerButton(binding.hex, name));
      });
    }
  }

  // The picture 4:3, as large as the clusters, the strip and the bar leave room for. Held
  // sideways, the bar's buttons wait behind a menu button and only its message takes room.
  function layOut() {
    if (!document.body.classList.contains('touch')) return;
    const bar = document.getElementById('bar');
    const laid = bar && getComputedStyle(bar);
    const barHeight = laid && laid.display !== 'none' && laid.position !== 'fixed'
                      ? bar.offsetHeight : 0;
    const stripHeight = strip.offsetHeight;
    const red = document.getElementById('touch-red');
    const width = window.innerWidth;
    const height = window.innerHeight;
    const landscape = width > height;
    document.body.classList.toggle('landscape', landscape);
    const room = landscape ? [width - 2 * red.offsetWidth, height - barHeight - stripHeight]
                           : [width, height - barHeight - stripHeight - red.offsetHeight];
    const stageWidth = Math.max(0, Math.floor(Math.min(room[0], room[1] * 4 / 3)));
    document.body.style.setProperty('--stage-width', stageWidth + 'px');
    document.body.style.setProperty('--stage-height', Math.floor(stageWidth * 3 / 4) + 'px');
  }

  // The bar's buttons over the picture while the menu is open; a press of one closes it.
  function openMenu(open) {
    document.body.classList.toggle('menu-open', open);
    menu.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
  const menu = element('button', 'touch-menu', null, '\u2630');
  menu.type = 'button';
  menu.setAttribute('aria-label', 'more: fullscreen, pictures, files, replays, a friend');
  menu.setAttribute('aria-expanded', 'false');
  menu.addEventListener('click', function () {
    openMenu(!document.body.classList.contains('menu-open'));
  });

  let touchOn = false;
  function turnOn() {
    if (touchOn) return;
    touchOn = true;
    document.body.classList.add('touch');
    document.body.appendChild(cluster('red', 'right'));
    document.body.appendChild(strip);
    document.body.appendChild(cluster('purple', 'left'));
    document.body.appendChild(menu);
    document.getElementById('bar').addEventListener('click', function (event) {
      if (event.target.closest('button')) openMenu(false);
    });
    showStrip();
    layOut();
    window.addEventListener('resize', layOut);
    const sizes = new ResizeObserver(layOut);
    sizes.observe(document.documentElement);
    sizes.observe(document.getElementById('bar'));
  }

  Module['tamborelTouch'] = {
    // "played", "line" or "answers", and a "keys<TAB>label" line for each answer.
    showAnswers: function (text) {
      const lines = text.split('\n').filter(Boolean);
      waiting = { kind: lines[0], answers: lines.slice(1).map(function (line) {
        const at = line.indexOf('\t');
        return { hex: line.slice(0, at), label: line.slice(at + 1) };
      }) };
      document.body.dataset.waiting = waiting.kind;
      // Which answers the page has given, for whoever waits on them (the tests).
      document.body.dataset.answers = waiting.answers.map(function (a) { return a.label; }).join('|');
      if (touchOn) showStrip();
    },
    // "name<TAB>hex<TAB>repeats" lines.
    showKeys: function (text) {
      text.split('\n').filter(Boolean).forEach(function (line) {
        const parts = line.split('\t');
        bindings[parts[0]] = { hex: parts[1], repeats: parts[2] === '1' };
      });
      if (touchOn && waiting.kind === 'played') showStrip();
    },
    // The oldest keys tapped, as many as `most` characters hold; empty when none is left.
    take: function (most) {
      let list = '';
      while (tapped.length && list.length + 1 + tapped[0].length <= most)
        list += (list ? ' ' : '') + tapped.shift();
      return list;
    },
    typing: function () { return document.activeElement === field; },
  };

  const touchScreen = navigator.maxTouchPoints > 0 ||
                      (window.matchMedia && matchMedia('(pointer: coarse)').matches);
  if (touchScreen) turnOn();
  window.addEventListener('touchstart', turnOn, { passive: true });
  // No long-press menu, and no double-tap zoom where touch-action is not honoured.
  document.addEventListener('contextmenu', function (event) {
    if (touchOn) event.preventDefault();
  });
  document.addEventListener('dblclick', function (event) { event.preventDefault(); });
})();
