// The player's files in the browser's storage: one IndexedDB database of this page's own,
// "tromml-player", whose object store "files" holds each file under its name below the
// player's folder ("data/levels/level13.lvl") as {bytes, stamp}; the stamp is new with every
// write, so a tab tells the files another tab wrote from its own. A change of several files
// is one transaction: the browser keeps all of them or none. Changes are made one tab at a
// time (the Web Locks API's lock "tromml-player-files", where the browser has it), and each
// is announced to the page's other tabs (a BroadcastChannel "tromml-player-files").
//
// A database the browser closed (its site data cleared while the page is open) is opened
// again for the next change; `created` then counts that it was made anew, empty.
//
// player_files.js uses it (window.trommlStore), loaded before it.
'use strict';

window.trommlStore = (function () {
  const DATABASE = 'tromml-player';
  const FILES = 'files';
  const LOCK = 'tromml-player-files';
  const CHANNEL = 'tromml-player-files';

  const store = {
    created: 0, // how often this page made the database anew (a first visit, or its storage cleared)
    tab: Math.random().toString(36).slice(2) + Date.now().toString(36), // this tab, in stamps and messages
  };
  let opening = null; // Promise of the open database
  let writes = 0;

  function open() {
    if (opening) return opening;
    opening = new Promise((resolve, reject) => {
      if (!window.indexedDB) {
        reject(new Error('this browser has no IndexedDB'));
        return;
      }
      const request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(FILES);
        store.created += 1;
      };
      request.onsuccess = () => {
        const database = request.result;
        // Closed by the browser (site data cleared) or by a newer page: opened again next time.
        database.onclose = forget;
        database.onversionchange = () => {
          database.close();
          forget();
        };
        resolve(database);
      };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('another tab of the page holds an older store open'));
    });
    const opened = opening;
    opening.catch(() => {
      if (opening === opened) opening = null;
    });
    return opening;
  }

  function forget() {
    opening = null;
  }

  // A transaction of the open database, opened again when the browser closed it meanwhile.
  async function transaction(mode) {
    try {
      return (await open()).transaction(FILES, mode);
    } catch (error) {
      if (error && error.name === 'InvalidStateError') {
        opening = null;
        return (await open()).transaction(FILES, mode);
      }
      throw error;
    }
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new DOMException('The write was aborted.', 'AbortError'));
      transaction.onerror = () => {}; // the abort that follows says it
    });
  }

  // Every file the store holds: a Map of name to {bytes, stamp}.
  store.readAll = async function () {
    const reading = await transaction('readonly');
    const files = new Map();
    const done = finished(reading);
    const cursor = reading.objectStore(FILES).openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return;
      files.set(String(at.key), at.value);
      at.continue();
    };
    await done;
    return files;
  };

  // Writes and removes files in one transaction: changes is a Map of name to bytes (a
  // Uint8Array) or null (removed). Resolves to a Map of name to the new stamp (null for a
  // file removed) once the browser committed all of them; rejects with its error otherwise.
  store.commit = async function (changes) {
    const writing = await transaction('readwrite');
    const done = finished(writing);
    const stamps = new Map();
    try {
      const files = writing.objectStore(FILES);
      for (const [name, bytes] of changes) {
        if (bytes === null) {
          files.delete(name);
          stamps.set(name, null);
        } else {
          const stamp = store.tab + '.' + ++writes;
          files.put({ bytes: bytes, stamp: stamp }, name);
          stamps.set(name, stamp);
        }
      }
      // Committed now rather than at the end of the page's turn: a page being left may have none.
      if (typeof writing.commit === 'function') writing.commit();
    } catch (error) {
      try {
        writing.abort();
      } catch (ignored) {
        // already ended
      }
      done.catch(() => {});
      throw error;
    }
    await done;
    return stamps;
  };

  // The player's files as the page's earlier version kept them (emscripten's IndexedDB file
  // system, a database named after the folder, whose object store "FILE_DATA" holds each
  // entry under its path): a Map of name below the folder to bytes, empty when there is none.
  // Looked for only where the browser lists its databases, so that none is made.
  store.readEarlierFolder = async function (folder) {
    if (!window.indexedDB || typeof indexedDB.databases !== 'function') return new Map();
    if (!(await indexedDB.databases()).some((database) => database.name === folder)) return new Map();
    const database = await new Promise((resolve, reject) => {
      const request = indexedDB.open(folder);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const files = new Map();
    try {
      if (!database.objectStoreNames.contains('FILE_DATA')) return files;
      const reading = database.transaction('FILE_DATA', 'readonly');
      const done = finished(reading);
      const cursor = reading.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        const path = String(at.key);
        const entry = at.value || {};
        const plainFile = (entry.mode & 0o170000) === 0o100000;
        if (plainFile && entry.contents && path.startsWith(folder + '/')) {
          files.set(path.slice(folder.length + 1), new Uint8Array(entry.contents));
        }
        at.continue();
      };
      await done;
    } finally {
      database.close();
    }
    return files;
  };

  // Runs work (a function giving a promise) while no other tab of the page changes the
  // player's files.
  store.exclusively = function (work) {
    if (navigator.locks && typeof navigator.locks.request === 'function') return navigator.locks.request(LOCK, work);
    return work();
  };

  // What other tabs changed: listener({tab, names}) for each change another tab committed.
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
  store.announce = function (names) {
    if (channel) channel.postMessage({ tab: store.tab, names: names });
  };
  store.listen = function (listener) {
    if (channel) channel.addEventListener('message', (event) => listener(event.data));
  };

  // Held while this tab edits `level` (a name below the player's folder): resolves to a
  // function that lets it go, or to null when another tab holds it (or the browser has no
  // locks, which cannot tell).
  store.holdLevel = function (level) {
    if (!navigator.locks || typeof navigator.locks.request !== 'function') return Promise.resolve(undefined);
    return new Promise((resolve) => {
      navigator.locks
        .request('tromml-level:' + level, { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(null);
            return undefined;
          }
          return new Promise((letGo) => resolve(letGo));
        })
        .catch(() => resolve(undefined));
    });
  };

  return store;
})();
