// The page by keyboard and screen reader: keys typed in the page's own controls (its
// buttons and text fields) stay with them and never reach the game, whose handlers listen on
// the whole window and would take them (arrow keys, letters, Escape, and the browser's own
// Ctrl+C); Tab on the picture leaves it for the page's next control, as on any page; and the
// buttons "Open level file…" and "Replay a recording…" open their file pickers (the
// pickers' inputs are hidden, the buttons take the focus and are named by their text).
// levels.js and page.js read what the pickers give.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');

  // The game hears keys typed on the picture or on no control at all.
  function forTheGame(target) {
    return target === canvas || target === document.body || target === document.documentElement || target === document;
  }

  // Heard on the way back up, once the control had them, before they reach the window.
  for (const kind of ['keydown', 'keypress', 'keyup']) {
    document.addEventListener(kind, (event) => {
      if (!forTheGame(event.target)) event.stopPropagation();
    });
  }

  // Tab (with or without Shift) is the page's: the game takes no Tab, and its handlers
  // would keep the browser from moving the focus.
  window.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) event.stopImmediatePropagation();
    },
    true,
  );

  for (const button of document.querySelectorAll('button[data-picks]')) {
    const input = document.getElementById(button.dataset.picks);
    button.addEventListener('click', () => input.click());
  }
})();
