// The world table, after replay_page.js, only when the game names one (?scores=HOST:PORT or the
// build's): "today's game" loads the page anew with the server's answer to /api/today, which
// the game reads; once a game's score line is written, "send to the world table" posts the run's
// replay and shows where each line stands. Nothing is sent without the press.
(function () {
  const HeldDayKey = 'tamborel-day';
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  let server = null;
  let sendButton = null;
  let sendAsked = false; // the next replay the game gives is for the table
  let finalRun = null; // the whole run, once the game has ended

  function say(text) {
    status.textContent = text;
  }

  function focusGame() {
    document.getElementById('screen').focus({ preventScroll: true });
  }

  function button(id, text) {
    const made = document.createElement('button');
    made.type = 'button';
    made.id = id;
    made.textContent = text;
    bar.insertBefore(made, status);
    return made;
  }

  // Enter or Space on these buttons presses them: the game takes those keys otherwise. Heard
  // before the game listens, as this script runs before the game starts.
  window.addEventListener('keydown', function (event) {
    const on = event.target;
    if ((event.key === 'Enter' || event.key === ' ') && on instanceof HTMLButtonElement &&
        (on.id === 'todays-game' || on.id === 'send-run'))
      event.stopImmediatePropagation();
  }, true);

  // The server's answer held for the game, once: the page was loaded anew for today's game.
  try {
    const held = sessionStorage.getItem(HeldDayKey);
    sessionStorage.removeItem(HeldDayKey);
    if (held !== null) Module['tamborelDayReply'] = JSON.parse(held);
  } catch (unavailable) {}

  function todaysGame() {
    say('Asking the world table for today\'s game\u2026');
    fetch(server + '/api/today', { credentials: 'omit', cache: 'no-store' }).then(function (answer) {
      return answer.text().then(function (body) {
        try {
          sessionStorage.setItem(HeldDayKey, JSON.stringify({ status: answer.status, body: body }));
        } catch (refused) {
          say('This browser cannot hold the day\'s game while the page loads: today\'s game ' +
              'did not start.');
          return;
        }
        location.reload();
      });
    }, function () {
      say('Could not reach the world table: today\'s game did not start.');
    });
  }

  function sentence(text) {
    return /[.!?]$/.test(text) ? text : text + '.';
  }

  function lineText(line, assisted) {
    let text = line.name + ' ' + line.score + ': rank ' + line.rank + ' on ' +
               (assisted ? 'the table of runs with the computer partner' : 'the all-time table');
    if (typeof line.day_rank === 'number') text += ', ' + line.day_rank + ' on today\'s';
    if (line.earlier_run) text += ' (entered before, from another replay of this game)';
    return text;
  }

  function report(status, body) {
    let answer = null;
    try {
      answer = JSON.parse(body);
    } catch (unreadable) {}
    if ((status === 200 || status === 201) && answer && Array.isArray(answer.lines)) {
      const lines = answer.lines.map(function (line) { return lineText(line, answer.assisted); });
      say((answer.before ? 'This run was on the world table already: ' : 'On the world table: ') +
          lines.join('; ') + '.');
      return;
    }
    const why = answer && typeof answer.error === 'string' && answer.error
                    ? answer.error : 'the server answered ' + status;
    say('The world table did not take the run: ' + sentence(why));
  }

  function send(replay) {
    sendButton.disabled = true;
    say('Sending the run to the world table\u2026');
    fetch(server + '/api/runs', {
      method: 'POST', body: replay, credentials: 'omit', cache: 'no-store',
      headers: { 'Content-Type': 'text/plain' },
    }).then(function (answer) {
      return answer.text().then(function (body) { report(answer.status, body); });
    }).catch(function () {
      say('Could not reach the world table: the run was not sent.');
    }).finally(function () { sendButton.disabled = false; });
  }

  // The game names the server as it read it; without one, nothing here is shown.
  Module['tamborelWorldTable'] = function (url) {
    server = url;
    button('todays-game', 'today\'s game').addEventListener('click', todaysGame);
    sendButton = button('send-run', 'send to the world table');
    sendButton.hidden = true;
    sendButton.addEventListener('click', function () {
      if (finalRun !== null) {
        send(finalRun);
      } else {
        sendAsked = true;
        Module['tamborelRequests'] |= 4; // the game gives the run so far at its next frame
        focusGame();
      }
    });
  };
  Module['tamborelTableSays'] = say;
  Module['tamborelScoreLineWritten'] = function () {
    if (sendButton) sendButton.hidden = false;
  };
  Module['tamborelRunEnded'] = function (replay) {
    finalRun = replay;
  };
  const saveReplay = Module['tamborelSaveReplay'];
  Module['tamborelSaveReplay'] = function (text) {
    if (!sendAsked) return saveReplay(text);
    sendAsked = false;
    send(text);
  };
})();
