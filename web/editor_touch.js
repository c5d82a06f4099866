// The level editor on a touch screen: its keys are buttons beside the picture (index.html),
// pressed through the game's own input (tromml_press_key); the level's title is typed into a
// field of the page, for which a touch screen's keyboard comes up; and a level's code or link
// is pasted into a field of the page, since a page may not read the clipboard unasked.
// The title's field edits the game's own title field: a tap on it gives the game's field the
// keyboard (a click on it) and shows its title, each change hands the whole text to it
// (tromml_title_text in app/main_web.cpp), which takes it by its own rules (the code page, its
// length, the characters a title may not hold), and the page's field shows what it took.
// Leaving the page's field is Enter, which makes it the level's title; Escape gives the game's
// field back the title it had.
// "Open" hands the paste field's text to the game as the browser's paste hands it
// (levels.js), with Ctrl held, so the editor's chooser opens it as Ctrl+V opens a pasted level.
'use strict';

(function () {
  // By PC scan code.
  const KEY_CTRL = 29;
  const KEY_ENTER = 28;
  const KEY_ESCAPE = 1;
  // The middle of the game's title field (kTitleFieldX and the rest, editor/editor_title.h).
  const TITLE_FIELD = { x: 652 + 340 / 2, y: 4 + 34 / 2 };
  const field = document.getElementById('paste-code');
  const title = document.getElementById('level-title');

  const gameRuns = () => Boolean(window.Module && Module.calledRun);

  // The game's title field's text, after it was given `text` (or as it is, for null); null
  // while the editor shows no title field.
  function gameTitle(text) {
    const given = text === null ? 0 : Module.allocateUTF8(text);
    const taken = Module._tromml_title_text(given);
    if (given) Module._free(given);
    return taken ? UTF8ToString(taken) : null;
  }

  title.addEventListener('focus', () => {
    const shown = gameRuns() ? gameTitle(null) : null;
    if (shown === null) {
      title.blur(); // no title field to type into (no level open, or the grid hidden)
      return;
    }
    Module._tromml_click(TITLE_FIELD.x, TITLE_FIELD.y, 1);
    title.value = shown;
  });
  function handOver() {
    const taken = gameRuns() ? gameTitle(title.value) : null;
    if (taken !== null && taken !== title.value) title.value = taken;
  }
  title.addEventListener('input', (event) => {
    if (!event.isComposing) handOver();
  });
  title.addEventListener('compositionend', handOver);
  title.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== 'Escape') return;
    event.preventDefault();
    if (event.key === 'Escape' && gameRuns()) Module._tromml_press_key(KEY_ESCAPE);
    title.blur();
  });
  let titleLeftAt = -Infinity;
  title.addEventListener('blur', () => {
    titleLeftAt = performance.now();
    if (gameRuns()) Module._tromml_press_key(KEY_ENTER);
    title.value = '';
  });

  // A key button's keys (PC scan codes) are pressed together: "29 44" is Ctrl+Z. The game's
  // field keeps the editor's keys from it in the frame it is left, so a button tapped as the
  // title's field is left is pressed once the game has taken the title.
  const TITLE_TAKEN_MS = 150;
  for (const button of document.querySelectorAll('#editor-keys button[data-key]')) {
    const codes = button.dataset.key.split(' ').map(Number);
    button.addEventListener('click', () => {
      setTimeout(() => {
        if (gameRuns()) for (const code of codes) Module._tromml_press_key(code);
      }, Math.max(0, titleLeftAt + TITLE_TAKEN_MS - performance.now()));
    });
  }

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
