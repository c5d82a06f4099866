// The player's files in the browser's storage (store.js), file by file: the player's folder
// "/player" is filled from the store before the game runs, in whatever order the browser
// answers; every file the game writes or removes is kept; a save's level and level list are
// kept together or not at all (platform/web/file_keeping_web.cpp waits for it), in turn with
// the page's other tabs and after taking in what they changed, and a save over another
// tab's newer save of the level is refused. So the levels are there after a reload and
// after the browser restarts, and no tab writes over another's work. A refused save is
// said, the edits stay and "Download level" is offered; other tabs' changes are said; the
// first save asks the browser to keep the storage for good; leaving the page with unsaved
// edits asks first and keeps them for the next visit.
// page.js installs it (window.trommlPlayerFiles.install) before the game's script loads.
'use strict';

window.trommlPlayerFiles = {
  // page: {state, showPageNote(text, isError)}. It adds unsavedEdits() for the page.
  install(page) {
    const state = page.state;
    const PLAYER_FOLDER = trommlGame.folders.player;

    state.replaying = false; // a recording the player gave is being replayed (page.js says)
    state.filesLoaded = false; // the player's folder came from the browser's storage
    state.filesChanged = 0; // files the game wrote or removed
    state.filesKept = 0; // of those, how many the browser's storage holds
    state.saves = 0; // saves of the editor's that ended, kept or not
    state.filesNotKept = null; // why the browser's storage did not take the last change
    state.filesNotRead = null; // why the player's files could not be read from it
    state.storageLasting = null; // whether the browser keeps the storage for good (asked on the first save)
    state.changedElsewhere = []; // what the page's other tabs changed, as this tab heard it
    state.editingLevel = ''; // the level open in the editor, below the player's folder

    const store = window.trommlStore;
    const downloadButton = document.getElementById('download-level');
    function offerDownload(offered) {
      downloadButton.classList.toggle('offered', offered);
    }

    // --- the player's folder in the browser's storage ------------------------------------
    // The store is read at once, while the game's files are still on their way; its files go
    // into the player's folder once the game's memory and file system are there (before its
    // run, which waits for them): browsers answer the store in their own time, before or
    // after the game's WebAssembly is ready.
    //
    // What this tab's folder holds of the store: name below the player's folder -> {stamp,
    // bytes} as the store had them when this tab last read or wrote them.
    const known = new Map();
    const unkept = new Set(); // names the game changed that the store does not have yet
    let createdSeen = 0; // the store's `created` when this tab last read it
    // A store still empty takes the files the page's earlier version kept, once.
    async function withEarlierFiles(files) {
      if (files.size > 0) return files;
      const earlier = await store.readEarlierFolder(PLAYER_FOLDER).catch((error) => {
        console.warn('Tromml: the levels of the page\'s earlier version could not be read: ' + error.message);
        return new Map();
      });
      if (earlier.size === 0) return files;
      const stamps = await store.commit(earlier);
      return new Map(Array.from(earlier, ([name, bytes]) => [name, { bytes: bytes, stamp: stamps.get(name) }]));
    }
    const firstRead = store.readAll().then(withEarlierFiles).catch((error) => {
      state.filesNotRead = String((error && error.message) || error);
      console.warn('Tromml: the player\'s files could not be read: ' + state.filesNotRead);
      page.showPageNote('Your levels could not be read from the browser\'s storage, so the game starts without ' +
                        'them; saving tries the storage again, and "Download level" keeps a level as a file.', true);
      return new Map();
    });

    function playerPath(name) {
      return PLAYER_FOLDER + '/' + name;
    }
    function putIntoFolder(name, bytes) {
      let folder = PLAYER_FOLDER;
      for (const part of name.split('/').slice(0, -1)) {
        folder += '/' + part;
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      FS.writeFile(playerPath(name), bytes);
    }
    function removeFromFolder(name) {
      if (FS.analyzePath(playerPath(name)).exists) FS.unlink(playerPath(name));
    }
    function folderBytes(name) {
      return FS.analyzePath(playerPath(name)).exists ? FS.readFile(playerPath(name)) : null;
    }
    // Every file of the player's folder, by name below it.
    function folderNames(folder = PLAYER_FOLDER, prefix = '') {
      const names = [];
      for (const entry of FS.readdir(folder)) {
        if (entry === '.' || entry === '..') continue;
        const mode = FS.stat(folder + '/' + entry).mode;
        if (FS.isDir(mode)) names.push(...folderNames(folder + '/' + entry, prefix + entry + '/'));
        else if (FS.isFile(mode)) names.push(prefix + entry);
      }
      return names;
    }
    // The name below the player's folder of a file the game named (relative to its working
    // folder, or absolute); null for a file outside it.
    function playerName(path) {
      const parts = [];
      for (const part of (path.startsWith('/') ? path : FS.cwd() + '/' + path).split('/')) {
        if (part === '' || part === '.') continue;
        if (part === '..') parts.pop();
        else parts.push(part);
      }
      return parts.length > 1 && '/' + parts[0] === PLAYER_FOLDER ? parts.slice(1).join('/') : null;
    }

    Module.preRun.push(() => {
      FS.mkdir(PLAYER_FOLDER);
      addRunDependency('player-files');
      firstRead
        .then((files) => {
          createdSeen = store.created;
          for (const [name, file] of files) {
            try {
              putIntoFolder(name, file.bytes);
              known.set(name, file);
            } catch (error) {
              console.warn('Tromml: ' + name + ' from the browser\'s storage was not taken: ' + error.message);
            }
          }
        })
        .finally(() => {
          state.filesLoaded = true;
          removeRunDependency('player-files');
        });
    });

    // Brings this tab's folder up to what the store holds now (other tabs' changes); files
    // this tab changed and has not kept stay as they are. Resolves to the names that changed.
    // A store made anew while this tab held files (its site data cleared) is given this
    // tab's files again with the next change.
    async function catchUp() {
      const files = await store.readAll();
      const changed = [];
      if (store.created !== createdSeen) {
        createdSeen = store.created;
        if (known.size > 0 && files.size === 0) {
          for (const name of folderNames()) unkept.add(name);
          known.clear();
          page.showPageNote('The browser\'s storage was emptied while the page was open; this tab\'s levels ' +
                            'are stored again with the next save.', true);
          return changed;
        }
      }
      for (const [name, file] of files) {
        const mine = known.get(name);
        if (mine && mine.stamp === file.stamp) continue;
        if (!unkept.has(name)) putIntoFolder(name, file.bytes);
        known.set(name, file);
        changed.push(name);
      }
      for (const name of Array.from(known.keys())) {
        if (files.has(name)) continue;
        if (!unkept.has(name)) removeFromFolder(name);
        known.delete(name);
        changed.push(name);
      }
      return changed;
    }

    // What the browser said, in the page's words.
    function refusalOf(error) {
      const name = (error && error.name) || '';
      if (name === 'QuotaExceededError') return 'the browser\'s storage is full';
      if (name === 'InvalidStateError') return 'the browser closed its storage';
      return 'the browser\'s storage refused it';
    }

    // Puts the store's copies of names back into the folder (a change it refused).
    function takeBack(names) {
      for (const name of names) {
        const kept = known.get(name);
        if (kept) putIntoFolder(name, kept.bytes);
        else removeFromFolder(name);
        unkept.delete(name);
      }
    }

    // Writes the names this tab changed into the store, in one transaction; puts the store's
    // copies back into the folder when it refused them.
    async function keepUnkept() {
      const names = Array.from(unkept);
      if (names.length === 0) return;
      unkept.clear();
      const written = new Map(names.map((name) => [name, folderBytes(name)]));
      let stamps;
      try {
        stamps = await store.commit(written);
      } catch (error) {
        takeBack(names);
        throw error;
      }
      for (const [name, stamp] of stamps) {
        if (stamp === null) known.delete(name);
        else known.set(name, { stamp: stamp, bytes: written.get(name) });
      }
      state.filesKept += names.length;
      state.filesNotKept = null;
      store.announce(names);
      askToKeepStorage();
    }

    // --- changes the game makes: a save's files together, others one by one ---------------
    const changes = new Map(); // ticket -> {ready, kept, refusal, letGo, failed}
    let lastTicket = 0;
    let keepSoon = null;
    // A file the game wrote or removed outside a save (a recovery file) is kept at the next
    // turn of the page, once no save is under way.
    function keepLater() {
      if (keepSoon !== null || changes.size > 0) return;
      keepSoon = setTimeout(() => {
        keepSoon = null;
        store.exclusively(() => catchUp().then(announceChanges).then(keepUnkept)).catch((error) => {
          state.filesNotKept = refusalOf(error);
          console.warn('Tromml: the player\'s files were not kept: ' + ((error && error.message) || error));
          page.showPageNote('Your unsaved edits could not be kept for your next visit: ' + state.filesNotKept + '.',
                            true);
        });
      }, 0);
    }
    // A save waits this long for its turn while another tab saves, and for the store.
    const CHANGE_LIMIT_MS = 15000;

    function beginChange() {
      if (state.replaying) return 0;
      const ticket = ++lastTicket;
      const change = { ready: false, kept: -1, refusal: '', letGo: null, failed: null };
      changes.set(ticket, change);
      const failed = (error) => {
        change.failed = change.failed || error;
        change.ready = true;
      };
      store
        .exclusively(() => new Promise((letGo) => {
          change.letGo = letGo;
          setTimeout(letGo, CHANGE_LIMIT_MS); // never held for good
          catchUp().then((changed) => {
            announceChanges(changed);
            change.ready = true;
          }, failed);
        }))
        .catch(failed);
      setTimeout(() => {
        if (!change.ready) failed(new Error('another tab of the page kept the player\'s files'));
      }, CHANGE_LIMIT_MS);
      return ticket;
    }

    // The save's files are written: into the store together, or none of them.
    function keepChange(ticket) {
      const change = changes.get(ticket);
      const refused = (refusal) => {
        change.refusal = refusal;
        change.kept = 0;
        saveRefused(refusal);
      };
      if (change.failed) {
        takeBack(Array.from(unkept));
        refused(refusalOf(change.failed));
        return;
      }
      keepUnkept().then(
        () => {
          change.kept = 1;
          offerDownload(false);
        },
        (error) => {
          console.warn('Tromml: the level was not saved: ' + ((error && error.message) || error));
          refused(refusalOf(error));
        },
      );
    }

    // The save is over; what it wrote without keeping is kept as other files are.
    function endChange(ticket) {
      const change = changes.get(ticket);
      changes.delete(ticket);
      state.saves += 1;
      const letGo = change.letGo || (() => {});
      if (change.kept === -1 && unkept.size > 0 && !change.failed) keepUnkept().catch(() => {}).finally(letGo);
      else letGo();
    }

    // The game's side: platform/web/file_keeping_web.cpp.
    Module.playerFiles = {
      changed(path) {
        const name = playerName(path);
        if (name === null) return;
        state.filesChanged += 1;
        unkept.add(name);
        keepLater();
      },
      begin: beginChange,
      ready: (ticket) => (changes.get(ticket).ready ? 1 : 0),
      keep: keepChange,
      kept: (ticket) => changes.get(ticket).kept,
      refusal: (ticket) => changes.get(ticket).refusal,
      end: endChange,
    };

    function saveRefused(refusal) {
      state.filesNotKept = refusal;
      offerDownload(true);
      page.showPageNote('The level was not saved: ' + refusal + '. Your edits are still in the editor; ' +
                        '"Download level" keeps the level as a file.', true);
    }

    // --- other tabs ---------------------------------------------------------------------
    // The level open in this tab's editor. A save over a file another tab saved since is
    // the game's to question: this tab's folder has the other tab's file by then, and the
    // editor asks before it writes over a file that changed since it was opened, as on the
    // desktop.
    const editing = { name: '', letGo: null };
    function announceChanges(changed) {
      if (changed.length === 0) return changed;
      state.changedElsewhere.push(...changed);
      const names = changed.map((name) => name.split('/').pop()).join(', ');
      const open = changed.includes(editing.name)
        ? ' ' + editing.name.split('/').pop() + ', open in the editor here, was saved there: saving it here would ' +
          'replace that, so Ctrl+S here asks first; "Download level" keeps yours as a file.'
        : '';
      page.showPageNote('Another tab of this page changed your levels (' + names + '); this tab has them now.' + open,
                        open !== '');
      return changed;
    }
    store.listen(() => {
      store.exclusively(() => catchUp().then(announceChanges)).catch((error) =>
        console.warn('Tromml: another tab\'s change was not read: ' + ((error && error.message) || error)));
    });

    // The level the editor has open, looked at a few times a second: it is held (a lock the
    // page's other tabs see) while it is open, and a tab that opens a level another tab holds
    // is told, as a second editor of one level is on the desktop.
    function followEditedLevel() {
      const level = state.running && state.editing ? UTF8ToString(Module._tromml_editing_level()) : '';
      const name = (level && playerName(level)) || '';
      if (name === editing.name) return;
      if (editing.letGo) editing.letGo();
      editing.name = name;
      editing.letGo = null;
      state.editingLevel = name;
      if (!name) return;
      store.holdLevel(name).then((letGo) => {
        if (editing.name !== name) {
          if (letGo) letGo();
          return;
        }
        if (letGo === null) {
          page.showPageNote(name.split('/').pop() + ' is open in the editor in another tab of this page too: ' +
                            'a tab whose save would replace the other\'s is told so, and its save is refused.', false);
          return;
        }
        editing.letGo = letGo || null;
      });
    }
    setInterval(followEditedLevel, 250);

    // --- lasting storage ----------------------------------------------------------------
    // On the first save the page asks the browser to keep its storage for good; without
    // that the browser may clear it when it needs room, and a private window's goes with it.
    let lastingAsked = false;
    function askToKeepStorage() {
      if (lastingAsked) return;
      lastingAsked = true;
      const storage = navigator.storage;
      const asked = storage && typeof storage.persist === 'function'
        ? storage.persisted().then((lasting) => lasting || storage.persist())
        : Promise.resolve(false);
      asked.catch(() => false).then((lasting) => {
        state.storageLasting = Boolean(lasting);
        if (lasting) return;
        page.showPageNote('Your levels are saved, but this browser does not promise to keep them: it may clear ' +
                          'them when it needs room, and a private window forgets them when it closes. ' +
                          '"Download level" keeps a level as a file.', false);
      });
    }

    // --- leaving the page ---------------------------------------------------------------
    // With unsaved edits the browser asks first, and the edits go into the level's recovery
    // file, which the editor offers the next time the level is opened (as on the desktop
    // when the editor is told to quit). A tab put away (another tab, a phone's home screen)
    // keeps them too, since it may never come back.
    function unsavedEdits() {
      return state.running && state.editing && Module._tromml_unsaved_edits() === 1;
    }
    function keepEdits() {
      if (!unsavedEdits()) return;
      Module._tromml_keep_edits();
      // Into the store at once, without waiting for a turn among the tabs: the page may not
      // get another turn.
      keepUnkept().catch((error) =>
        console.warn('Tromml: the unsaved edits were not kept: ' + ((error && error.message) || error)));
    }
    window.addEventListener('beforeunload', (event) => {
      if (!unsavedEdits()) return;
      keepEdits();
      event.preventDefault();
      event.returnValue = '';
    });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') keepEdits();
    });
    page.unsavedEdits = unsavedEdits;
  },
};
