// The computer partner on the page, after replay_page.js: a button for each colour says who
// plays it, the person or the computer, and a press hands it over at any time. A playback has
// no partner: the keys are the replay's.
(function () {
  const Colours = [['red', 1], ['purple', 2]];
  Module['tamborelPartners'] = 0;

  function show(button, name, bit) {
    const computer = (Module['tamborelPartners'] & bit) !== 0;
    button.textContent = name + ': ' + (computer ? 'computer' : 'you');
    button.setAttribute('aria-pressed', computer ? 'true' : 'false');
  }

  Colours.forEach(function (colour) {
    const button = document.getElementById('partner-' + colour[0]);
    if (!button) return;
    show(button, colour[0], colour[1]);
    button.addEventListener('click', function () {
      Module['tamborelPartners'] ^= colour[1];
      show(button, colour[0], colour[1]);
      Module['tamborelRequests'] |= 16;
      document.getElementById('screen').focus({ preventScroll: true });
    });
  });

  const playing = Module['tamborelReplayPlaying'];
  Module['tamborelReplayPlaying'] = function () {
    Colours.forEach(function (colour) {
      const button = document.getElementById('partner-' + colour[0]);
      if (button) button.disabled = true;
    });
    playing();
  };
})();
