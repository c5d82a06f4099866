// The page's levels: "Make a level" opens the game's level editor, whose saves the page keeps
// in the browser's storage (emscripten's IndexedDB file system, mounted on the player's
// folder "/player" and loaded before the game starts, written back after every file the
// game writes or removes), so they are there after a reload and after the browser restarts;
// "Download level" gives the level open in the editor as a ".tromml" file (its share code,
// as the desktop's --share prints it), and "Open level file" plays such a file as a link's
// "#level=CODE" plays its level. The editor's share key copies the page's link to the level
// to the clipboard (where the browser refuses, the link is shown to copy by hand), and
// Ctrl+V in the editor's chooser pastes what the player pasted into the page.
// page.js installs it (window.trommlLevels.install) before the game's script loads.
'use strict';

window.trommlLevels = {
  // page: {state, canvas, showNote(text, isError), startSoon(kind)}; kind is 'play' or 'edit'.
  install(page) {
    const state = page.state;
    const PLAYER_FOLDER = '/player';
    // Level files and pasted text are handed to the game here (app/main_web.cpp).
    const OPENED_FOLDER = '/opened/';
    // A level's file is read no further than the game reads one (app/shared_level_input.h):
    // the game sees a larger file as larger and refuses it with its own reason.
    const MAX_LEVEL_FILE_BYTES = (1 << 20) + 4096;
    const KEY_V = 47; // by PC scan code

    state.editing = false; // the level editor runs
    state.filesLoaded = false; // the player's folder came from the browser's storage
    state.filesChanged = 0; // files the game wrote or removed
    state.filesKept = 0; // of those, how many the browser's storage holds
    state.filesNotKept = null; // why the player's folder cannot be kept
    state.copied = null; // the text the game last copied
    state.copyRefused = null; // why the browser did not take it
    state.downloaded = null; // {name, content} of the last level downloaded
    state.levelFileRefused = null; // why the last level file opened was refused

    function notKept(error) {
      state.filesNotKept = String((error && error.message) || error);
      page.showNote('Your levels are kept for this visit only: the browser\'s storage refused them (' +
                    state.filesNotKept + ').', true);
    }

    // --- the player's folder in the browser's storage ------------------------------------
    // Read from the storage while the game's WebAssembly is still on its way: the game
    // starts when both are there. The first question to a browser's storage sets it up for
    // the page, which can take a good part of a second on a first visit: it is asked now,
    // while the game's script is still being read, so that the folder's own opening is quick.
    if (window.indexedDB && typeof indexedDB.databases === 'function') indexedDB.databases().catch(() => {});
    Module.preInit.push(() => {
      FS.mkdir(PLAYER_FOLDER);
      FS.mkdir(OPENED_FOLDER);
      try {
        FS.mount(FS.filesystems.IDBFS, {}, PLAYER_FOLDER);
      } catch (error) {
        notKept(error);
        state.filesLoaded = true;
        return;
      }
      addRunDependency('player-files');
      FS.syncfs(true, (error) => {
        if (error) notKept(error);
        state.filesLoaded = true;
        removeRunDependency('player-files');
      });
    });

    // One copy to the storage at a time; changes made meanwhile go with the next.
    let copying = false;
    let copyAgain = false;
    function keepFiles() {
      if (copying) {
        copyAgain = true;
        return;
      }
      copying = true;
      const changes = state.filesChanged;
      FS.syncfs(false, (error) => {
        copying = false;
        if (error) notKept(error);
        else state.filesKept = changes;
        if (copyAgain) {
          copyAgain = false;
          keepFiles();
        }
      });
    }
    Module.onFilesChanged = () => {
      state.filesChanged += 1;
      keepFiles();
    };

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

    document.getElementById('download-level').addEventListener('click', () => {
      page.canvas.focus();
      if (state.running) Module._tromml_download_level();
    });
    Module.onLevelFile = (name, content, reason) => {
      if (!content) {
        page.showNote('Nothing to download: ' + reason + '. "Make a level" opens one.', true);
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
        page.showNote('The game is not loaded yet; try again in a moment.', true);
        return;
      }
      file.slice(0, MAX_LEVEL_FILE_BYTES + 1).arrayBuffer().then(
        (buffer) => openLevelBytes(file.name, new Uint8Array(buffer)),
        (error) => page.showNote(file.name + ': cannot be read: ' + error.message, true),
      );
    });
  },
};
