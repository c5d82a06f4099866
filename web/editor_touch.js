// The level editor on a touch screen: its keys are buttons beside the picture (index.html,
// pressed through the game's own input by touch.js), and a level's code or link is pasted into
// a field of the page, since a page may not read the clipboard unasked. "Open" hands the
// field's text to the game as the browser's paste hands it (levels.js), with Ctrl held, so
// the editor's chooser opens it as Ctrl+V opens a pasted level.
'use strict';

(function () {
  const KEY_CTRL = 29; // by PC scan code
  const field = document.getElementById('paste-code');

  // A paste into the field stays there: the page's own paste (levels.js) is for the picture.
  field.addEventListener('paste', (event) => event.stopPropagation());

  document.getElementById('paste-open').addEventListener('click', () => {
    if (!window.Module || !Module.calledRun || field.value.trim() === '') return;
    const pasted = new DataTransfer();
    pasted.setData('text/plain', field.value.trim());
    Module._tromml_press_key(KEY_CTRL);
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: pasted, bubbles: true }));
    field.value = '';
  });
})();
