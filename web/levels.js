// The page's levels: "Make a level" opens the game's level editor (whose saves the page
// keeps in the browser's storage, player_files.js); "Download level" gives the level open
// in the editor as a ".tromml" file (its share code, as the desktop's --share prints it),
// and "Open level file" plays such a file as a link's "#level=CODE" plays its level. The
// editor's share key copies the page's link to the level to the clipboard (where the
// browser refuses, the link is shown to copy by hand), and Ctrl+V in the editor's chooser
// pastes what the player pasted into the page.
// page.js installs it (window.trommlLevels.install) before the game's script loads.
'use strict';

window.trommlLevels = {
  // page: {state, canvas, showPageNote(text, isError), startSoon(kind)}; kind is 'play' or 'edit'.
  install(page) {
    const state = page.state;
    // Level files and pasted text are handed to the game here (app/main_web.cpp).
    const OPENED_FOLDER = trommlGame.folders.opened;
    // A level's file is read no further than the game reads one (app/shared_level_input.h):
    // the game sees a larger file as larger and refuses it with its own reason.
    const MAX_LEVEL_FILE_BYTES = trommlGame.maxLevelFileBytes;
    const KEY_V = trommlGame.key.V;

    state.editing = false; // the level editor runs
    state.copied = null; // the text the game last copied
    state.copyRefused = null; // why the browser did not take it
    state.downloaded = null; // {name, content} of the last level downloaded
    state.levelFileRefused = null; // why the last level file opened was refused

    const downloadButton = document.getElementById('download-level');
    Module.preRun.push(() => FS.mkdir(OPENED_FOLDER));

    // --- the clipboard ---------------------------------------------------------------------
    const copyNote = document.getElementById('copy-note');
    const copyLink = document.getElementById('copy-link');
    document.getElementById('copy-close').addEventListener('click', () => {
      copyNote.hidden = true;
      page.canvas.focus();
    });
    function copyRefused(text, why) {
      state.copyRefused = why;
      copyLink.value = text;
      copyNote.hidden = false;
      copyLink.focus();
      copyLink.select();
    }
    Module.onCopied = (text) => {
      state.copied = text;
      state.copyRefused = null;
      if (!navigator.clipboard || !navigator.clipboard.writeText) {
        copyRefused(text, 'this page has no clipboard');
        return;
      }
      navigator.clipboard.writeText(text).catch((error) => copyRefused(text, error.message || String(error)));
    };

    // Ctrl+V in the editor: the browser's paste, not the game's keys, brings the text, so the
    // key is kept from the game's own handlers (which would stop the paste) and the game gets
    // it with the text once the page has it.
    window.addEventListener(
      'keydown',
      (event) => {
        if (state.editing && (event.ctrlKey || event.metaKey) && event.code === 'KeyV') event.stopImmediatePropagation();
      },
      true,
    );
    document.addEventListener('paste', (event) => {
      if (!state.editing || !event.clipboardData) return;
      event.preventDefault();
      const text = event.clipboardData.getData('text/plain').slice(0, MAX_LEVEL_FILE_BYTES + 1);
      FS.writeFile(OPENED_FOLDER + 'pasted', text);
      Module._tromml_paste();
      Module._tromml_press_key(KEY_V);
    });

    // --- "Make a level", "Download level", "Open level file" -------------------------------
    document.getElementById('make-level').addEventListener('click', () => page.startSoon('edit'));

    downloadButton.addEventListener('click', () => {
      page.canvas.focus();
      if (state.running) Module._tromml_download_level();
    });
    Module.onLevelFile = (name, content, reason) => {
      if (!content) {
        page.showPageNote('Nothing to download: ' + reason + '. "Make a level" opens one.', true);
        return;
      }
      state.downloaded = { name: name, content: content };
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([content], { type: 'text/plain' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    };

    // A name the page's file system takes as one plain file.
    function plainName(name) {
      const plain = name.replace(/[^A-Za-z0-9._-]/g, '_').slice(-100);
      return plain === '' || plain.startsWith('.') ? '_' + plain : plain;
    }
    function openLevelBytes(name, bytes) {
      const file = plainName(name);
      FS.writeFile(OPENED_FOLDER + file, bytes);
      state.levelFileRefused = null;
      // Called directly: while the game sleeps, this version's ccall would take the call for
      // an asynchronous one.
      const fileName = Module.allocateUTF8(file);
      const taken = Module._tromml_open_level_file(fileName);
      Module._free(fileName);
      FS.unlink(OPENED_FOLDER + file);
      if (taken) {
        document.getElementById('shared-note').hidden = true;
        page.startSoon('play');
      }
    }
    const openInput = document.getElementById('open-level');
    openInput.addEventListener('change', () => {
      const file = openInput.files && openInput.files[0];
      openInput.value = '';
      page.canvas.focus();
      if (!file) return;
      if (!state.running) {
        page.showPageNote('The game is not loaded yet; try again in a moment.', true);
        return;
      }
      file.slice(0, MAX_LEVEL_FILE_BYTES + 1).arrayBuffer().then(
        (buffer) => openLevelBytes(file.name, new Uint8Array(buffer)),
        (error) => page.showPageNote(file.name + ': cannot be read: ' + error.message, true),
      );
    });
  },
};
