// The page around the game: loads the game's script (tromml.js, made by emscripten, with
// its WebAssembly and preloaded data), scales the 1024 x 768 picture (page.css fits it into
// the window with its aspect kept) smoothly or sharply, switches to full screen on a click or
// Alt+Enter, starts the sound on the first click or key (browsers keep it silent until
// then), shows startup errors on the page, and
// replays a recording the player gives it or saves the recording of the game just played,
// and when a game has ended offers to play again, in the same page without a reload. Its
// levels ("Make a level", the level files) are levels.js's, and the player's folder kept in
// the browser's storage is player_files.js's. It works offline once visited (sw.js keeps its
// files). The fonts of faces
// the game does not name itself (tromml-fonts.js) are loaded after the game's first frame.
// With ?probe in its address it loads probe.js, through which the page's checks read the
// game, and starts the game once the probe is in place; without it nothing is counted.
// A link to the page with "#level=CODE" plays that level (the game reads the fragment; a
// challenge's code races its run, race.js), also when typed into the address bar of the open
// page; why a code was refused is said over the picture, and the game is played as usual.
// What the browser refuses the game (holding the pointer, full screen) is a short note in the
// page's note strip, and the game goes on.
'use strict';

(function () {
  const FRAME_WIDTH = trommlGame.frame.width;
  // The game refuses a recording larger than this without reading it (app/replay.cpp); the
  // page refuses it before copying it into memory.
  const MAX_RECORDING_BYTES = trommlGame.maxRecordingBytes;
  const LOADED_RECORDING = '/tmp/loaded.rec';
  const RECORDING_START = '/tmp/loaded-start.rec';
  const probing = new URLSearchParams(window.location.search).has('probe');

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const replayBox = document.getElementById('replay');
  const loadInput = document.getElementById('load-recording');
  const saveButton = document.getElementById('save-recording');
  const fullScreenButton = document.getElementById('fullscreen');
  const endedBox = document.getElementById('ended');
  const playAgainButton = document.getElementById('play-again');
  const saveButtonTitle = saveButton.title;
  const pageNote = document.getElementById('page-note');

  // What the page knows of the game (with ?probe, probe.js shows it as window.tromml).
  const state = {
    running: false, // the game's runtime is up
    playing: false, // a game is being played
    gamesStarted: 0,
    gameEnded: null, // {exitCode, recording, editor} of the last game (or editor), until the next starts
    next: null, // what starts once the game being played has ended: 'play' or 'edit'
    replay: null, // {exitCode, summary, errors, ms}
    sharedLevelRefused: null, // why the level of the page's link was refused
    notes: [], // what the page said in its note below the picture, the last one shown
    refusals: [], // what the browser refused the game (the pointer, full screen), by its own words
    errors: [],
    stderr: [],
  };

  function showMessage(text, isError) {
    message.textContent = text;
    message.classList.toggle('error', Boolean(isError));
    message.hidden = false;
  }

  function fail(text) {
    state.errors.push(text);
    showMessage('Tromml cannot run here:\n' + text, true);
  }

  // A note of the page's below the picture, where it covers nothing of the game's (the
  // editor's status line is the picture's bottom row).
  function showPageNote(text, isError) {
    state.notes.push(text);
    if (state.notes.length > 50) state.notes.shift();
    document.getElementById('page-note-text').textContent = text;
    pageNote.classList.toggle('error', Boolean(isError));
    pageNote.hidden = false;
    document.body.classList.add('noted'); // the page's grid gives it a row (page.css)
  }
  document.getElementById('page-note-close').addEventListener('click', () => {
    pageNote.hidden = true;
    document.body.classList.remove('noted');
    canvas.focus();
  });

  function showReplay(text, isError) {
    replayBox.textContent = text;
    replayBox.classList.toggle('error', Boolean(isError));
    replayBox.hidden = false;
  }

  // The picture is fitted by the page's style; here its scaling is chosen: below the frame's
  // own size on the screen (in the screen's own pixels) it is scaled smoothly, so the text
  // stays legible, and at its size and above its pixels stay square and sharp.
  function chooseScaling() {
    const shownWidth = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    canvas.classList.toggle('smooth', shownWidth < FRAME_WIDTH - 0.5);
  }
  if (typeof ResizeObserver === 'function') new ResizeObserver(chooseScaling).observe(canvas);
  window.addEventListener('resize', chooseScaling); // also where the screen's pixel ratio changed
  chooseScaling();

  // What the browser may refuse the game (full screen, holding the pointer) is a short note,
  // and the game goes on: a player's browser refuses them for its own reasons (Firefox
  // refuses the pointer to a window it does not count as focused).
  const refusalsSaid = new Set(); // each said once a visit: a click asks for the pointer again
  function refused(what, error) {
    const why = (error && error.message) || String(error || 'no reason given');
    state.refusals.push(why);
    if (state.refusals.length > 50) state.refusals.shift();
    if (refusalsSaid.has(what)) return;
    refusalsSaid.add(what);
    showPageNote(what + ' (' + why + ')', false);
  }
  function asked(what, request) {
    let answer;
    try {
      answer = request();
    } catch (error) {
      refused(what, error);
      return undefined;
    }
    if (answer && typeof answer.catch === 'function') answer.catch((error) => refused(what, error));
    return answer;
  }
  // SDL asks for the pointer when the picture is clicked.
  const lockPointer = Element.prototype.requestPointerLock;
  if (typeof lockPointer === 'function') {
    Element.prototype.requestPointerLock = function (...options) {
      return asked('The browser did not let the game hold the pointer; a click on the picture asks again',
                   () => lockPointer.apply(this, options));
    };
  }
  document.addEventListener('pointerlockerror', () =>
    refused('The browser did not let the game hold the pointer; a click on the picture asks again', 'refused'));

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      asked('Full screen could not be left', () => document.exitFullscreen());
    } else if (stage.requestFullscreen) {
      asked('Full screen was refused', () => stage.requestFullscreen());
    } else {
      refused('Full screen was refused', 'this browser has none for the page');
    }
    canvas.focus();
  }
  fullScreenButton.addEventListener('click', toggleFullScreen);
  // Alt+Enter is the page's: taken before the game's own handlers see it.
  window.addEventListener(
    'keydown',
    (event) => {
      if (event.key === 'Enter' && event.altKey) {
        event.preventDefault();
        event.stopImmediatePropagation();
        if (!event.repeat) toggleFullScreen();
      }
    },
    true,
  );

  // SDL's audio, once it is there (SDL keeps it in Module.SDL2).
  function sdlAudio() {
    return window.Module && Module.SDL2 ? Module.SDL2 : {};
  }

  // Browsers start sound only after the player did something on the page; SDL resumes its
  // audio then too, this makes sure of it.
  function startSound() {
    const context = sdlAudio().audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const kind of ['pointerdown', 'keydown']) window.addEventListener(kind, startSound, true);

  function saveRecording() {
    if (!state.gameEnded || !state.gameEnded.recording) return;
    const bytes = FS.readFile(state.gameEnded.recording);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'tromml-game.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  saveButton.addEventListener('click', saveRecording);

  // Replays the given recording bytes in the game and shows what the replay printed.
  function replayBytes(name, bytes) {
    if (!state.running) {
      showReplay('The game is not loaded yet; try again in a moment.', true);
      return;
    }
    FS.writeFile(LOADED_RECORDING, bytes);
    showReplay('Replaying ' + name + '…', false);
    // A moment for the page to show the note before the replay takes the page's time.
    setTimeout(() => {
      const started = performance.now();
      // Called directly: while a game sleeps between frames, this version's ccall would take
      // the call for an asynchronous one and drop the game's own pending call. What the
      // replay writes is the game's scratch folder's, never the player's (app/main_web.cpp).
      const recordingPath = Module.allocateUTF8(LOADED_RECORDING);
      state.replaying = true;
      try {
        Module._tromml_replay(recordingPath);
      } finally {
        state.replaying = false;
        Module._free(recordingPath);
      }
      if (state.replay) state.replay.ms = performance.now() - started;
      try {
        FS.unlink(LOADED_RECORDING);
      } catch (error) {
        // already gone
      }
    }, 20);
  }

  loadInput.addEventListener('change', () => {
    const file = loadInput.files && loadInput.files[0];
    loadInput.value = '';
    canvas.focus();
    if (!file) return;
    if (file.size > MAX_RECORDING_BYTES) {
      showReplay(
        file.name + ': ' + file.size + ' bytes, more than the ' + (MAX_RECORDING_BYTES >> 20) +
          ' MiB a recording may have; not replayed',
        true,
      );
      return;
    }
    if (!state.running) {
      showReplay('The game is not loaded yet; try again in a moment.', true);
      return;
    }
    // Its start first: a file that is no recording is refused before the rest is read.
    const cannotRead = (error) => showReplay(file.name + ': cannot be read: ' + error.message, true);
    file.slice(0, Module._tromml_recording_start_bytes()).arrayBuffer().then((start) => {
      if (!recordingStartTaken(file.name, new Uint8Array(start))) return;
      file.arrayBuffer().then((buffer) => replayBytes(file.name, new Uint8Array(buffer)), cannotRead);
    }, cannotRead);
  });

  // Whether the game takes the first bytes of a recording as a recording's; it says why not.
  function recordingStartTaken(name, start) {
    state.replay = null;
    FS.writeFile(RECORDING_START, start);
    const path = Module.allocateUTF8(RECORDING_START);
    const fileName = Module.allocateUTF8(name);
    const taken = Module._tromml_recording_start_taken(path, fileName) === 1;
    Module._free(path);
    Module._free(fileName);
    FS.unlink(RECORDING_START);
    return taken;
  }

  // --- the end of a game, and the next -------------------------------------------------
  // A game or the editor ended. What the player asked for meanwhile starts then; leaving the
  // editor starts a game at the main menu (whose new game plays the player's levels too);
  // after a game the page offers "Play again".
  function gameEnded(exitCode, recording, editor) {
    state.playing = false;
    state.editing = false;
    document.documentElement.classList.remove('editing'); // the editor's touch controls go
    state.gameEnded = { exitCode: exitCode, recording: recording, editor: editor };
    if (recording) {
      saveButton.disabled = false;
      saveButton.title = '';
    }
    if (exitCode !== 0) {
      const said = state.stderr.length ? '\n' + state.stderr.join('\n') : '';
      showMessage('The game stopped with exit code ' + exitCode + '.' + said, true);
      return;
    }
    const next = state.next || (editor ? 'play' : null);
    state.next = null;
    if (next) {
      // Once the game's call has returned to the page.
      setTimeout(() => start(next), 0);
      return;
    }
    endedBox.hidden = false;
    playAgainButton.focus();
  }

  // A new game from the main menu ('play') or the level editor ('edit'), in this page, with
  // the files the page's game wrote.
  function start(kind) {
    if (!state.running || state.playing) return;
    endedBox.hidden = true;
    state.gameEnded = null;
    if (kind === 'play') {
      saveButton.disabled = true; // the next game's recording is written from now on
      saveButton.title = saveButtonTitle;
      state.gamesStarted += 1;
    }
    state.playing = true;
    state.editing = kind === 'edit';
    document.documentElement.classList.toggle('editing', state.editing); // and come (page.css)
    canvas.focus();
    const entry = kind === 'edit' ? 'tromml_edit' : 'tromml_play';
    Module.ccall(entry, 'number', [], [], { async: true }).catch((error) => fail(String(error)));
  }

  // What the player asked for: at once between games; a game being played ends first.
  function startSoon(kind) {
    if (!state.running) return;
    if (!state.playing) {
      start(kind);
      return;
    }
    state.next = kind;
    Module._tromml_end_game();
  }

  playAgainButton.addEventListener('click', () => start('play'));

  // Another level's link typed or pasted into the address bar changes the fragment alone:
  // the game reads it when a game starts, so the next game starts with it, in this page.
  // Unsaved edits in the editor are asked about first; left, they are kept in the level's
  // recovery file as when the editor is told to quit.
  window.addEventListener('hashchange', (event) => {
    if (!state.running) return; // the game reads it when it starts
    if (levels.unsavedEdits() &&
        !window.confirm('The level editor has unsaved edits. Leave them for the level of the link? They are ' +
                        'kept, and the editor offers them the next time you open that level.')) {
      history.replaceState(history.state, '', event.oldURL);
      return;
    }
    startSoon('play');
  });

  // --- offline ------------------------------------------------------------------------
  // The service worker keeps the page's files for the next visit, with or without network.
  // It is registered once the game has shown its first frame: on a first visit it fetches
  // every file of the page again, which would compete with the game's own start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('Tromml will not play offline: ' + error.message));
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('this browser has no WebAssembly, which the game needs.');
    return;
  }
  window.addEventListener('error', (event) => {
    // The later fonts are not needed to play: a failure of theirs is only noted.
    if (/tromml-fonts\.js$/.test(event.filename || '')) {
      laterFontsMissing(event.message);
      return;
    }
    fail(event.message || String(event.error));
  });
  window.addEventListener('unhandledrejection', (event) => fail(String(event.reason && (event.reason.message || event.reason))));

  // The fonts of faces the game does not name itself come after its first frame (the faces
  // it names are in tromml.data); until they are there such a face is the default font.
  function loadLaterFonts() {
    loadScript('tromml-fonts.js', null, () => laterFontsMissing('tromml-fonts.js could not be loaded.'));
  }
  function laterFontsMissing(why) {
    console.warn('Tromml has only its own fonts: ' + why);
  }

  // --- the game's sound -----------------------------------------------------------------
  // A browser's first audio context starts its audio service, which keeps the page's thread
  // (and on a small machine a whole core) busy for a good part of a second. So the game
  // opens its sound into a stand-in that plays nothing, an offline context, and once the
  // game's first frame is shown the sound moves to a real context of the same rate. SDL
  // takes the context it finds in Module.SDL2 (and makes its own for later games). The rate
  // is the game's mixing rate, so nothing is converted on the way.
  const SOUND_RATE = trommlGame.mixRate;

  function makeSoundStandIn() {
    if (typeof OfflineAudioContext !== 'function' || typeof AudioContext !== 'function') return;
    const standIn = new OfflineAudioContext(2, 1, SOUND_RATE);
    // What the real context needs to make SDL's node again; SDL closes a context it is done with.
    const makeNode = standIn.createScriptProcessor.bind(standIn);
    standIn.createScriptProcessor = (size, inputs, outputs) => {
      const node = makeNode(size, inputs, outputs);
      node.trommlOutputs = outputs;
      return node;
    };
    standIn.close = () => Promise.resolve();
    standIn.trommlStandIn = true;
    Module.SDL2 = { audioContext: standIn };
  }

  function moveSoundToRealContext() {
    const sdl = sdlAudio();
    const standIn = sdl.audioContext;
    if (!standIn || !standIn.trommlStandIn) return;
    let real;
    try {
      real = new AudioContext({ sampleRate: standIn.sampleRate });
    } catch (error) {
      console.warn('Tromml plays without sound: ' + error.message);
      return;
    }
    const node = sdl.audio && sdl.audio.scriptProcessorNode;
    if (node) {
      const moved = real.createScriptProcessor(node.bufferSize, 0, node.trommlOutputs);
      moved.onaudioprocess = node.onaudioprocess;
      node.disconnect();
      moved.connect(real.destination);
      sdl.audio.scriptProcessorNode = moved;
    }
    sdl.audioContext = real;
  }

  window.Module = {
    canvas: canvas,
    // Run while tromml.js is read, once the game's files are asked for; the last first.
    preInit: [makeSoundStandIn],
    preRun: [
      () => {
        // The SDL device asks for a named display; the page's is SDL's browser driver.
        // The game puts its frame onto the canvas itself, which the page scales.
        ENV.SDL_VIDEODRIVER = 'emscripten';
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      state.stderr.push(text);
      if (state.stderr.length > 50) state.stderr.shift();
    },
    setStatus: (text) => {
      // Progress, until the game runs or something failed (which stays said).
      if (text && !state.running && state.errors.length === 0) showMessage(text, false);
    },
    onRuntimeInitialized: () => {
      state.running = true;
      state.playing = true; // main() plays the first game
      state.gamesStarted = 1;
      message.hidden = true;
      canvas.focus();
      // The game's first turn back to the browser comes after its first frame.
      setTimeout(() => {
        moveSoundToRealContext();
        loadLaterFonts();
        keepForOffline();
      }, 0);
    },
    onAbort: (what) => fail('the game stopped: ' + what),
    onGameEnded: gameEnded,
    onSharedLevelRefused: (reason, fromFile) => {
      const note = document.getElementById('shared-note');
      if (fromFile) {
        state.levelFileRefused = reason;
        note.textContent = 'The level in this file cannot be played: ' + reason + '.';
      } else {
        state.sharedLevelRefused = reason;
        note.textContent = 'The level in this link cannot be played: ' + reason + '. The game starts as usual.';
      }
      note.hidden = false;
    },
    onReplayDone: (exitCode, summary, errors) => {
      state.replay = { exitCode: exitCode, summary: summary, errors: errors, ms: null };
      const text = (summary || '') + (errors ? (summary ? '\n' : '') + errors : '');
      showReplay(exitCode === 0 ? text : 'The recording was refused:\n' + text, exitCode !== 0);
    },
  };

  const levels = { state: state, canvas: canvas, showPageNote: showPageNote, startSoon: startSoon };
  window.trommlPlayerFiles.install(levels);
  window.trommlLevels.install(levels);
  window.trommlRace.install(levels);

  // A script of the page's, run as soon as it arrives; one that cannot be loaded stops the
  // page unless onError says otherwise.
  function loadScript(name, onLoad, onError = () => fail(name + ' could not be loaded.')) {
    const script = document.createElement('script');
    script.src = name;
    if (onLoad) script.onload = onLoad;
    script.onerror = onError;
    document.body.appendChild(script);
  }
  // Both asked for at once; the game's script runs as soon as the game's data is there (it is
  // asked for in the page's head), and the game starts once the probe is in place.
  if (probing) {
    let probeInstalled = false;
    let gameWaits = false;
    Module.preInit.push(() => {
      if (probeInstalled) return;
      gameWaits = true;
      addRunDependency('probe');
    });
    const installProbe = () => {
      window.trommlProbe.install(state, canvas);
      probeInstalled = true;
      if (gameWaits) removeRunDependency('probe');
    };
    loadScript('probe.js', installProbe);
  }
  // The game's WebAssembly and data, asked for in the page's head: the WebAssembly compiled
  // while it arrives, the data package handed to its loader whole, so that the game's script
  // runs once the data is there.
  function bodyOf(response) {
    if (!response.ok) throw new Error(response.url + ': ' + response.status + ' ' + response.statusText);
    return response;
  }
  const compiled = window.trommlFiles.wasm.then(bodyOf).then((response) =>
    typeof WebAssembly.compileStreaming === 'function'
      ? WebAssembly.compileStreaming(response.clone()).catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))
      : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
  );
  compiled.catch(() => {}); // said once the game asks for it
  Module.instantiateWasm = (imports, receive) => {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => fail('the game\'s WebAssembly could not be loaded: ' + error.message));
    return {};
  };
  let gameData = null;
  Module.getPreloadedPackage = (name) => {
    if (name !== 'tromml.data') return null; // the later fonts' loader fetches its own
    const handed = gameData;
    gameData = null;
    return handed;
  };
  window.trommlFiles.data
    .then(bodyOf)
    .then((response) => response.arrayBuffer())
    .then(
      (bytes) => {
        gameData = bytes;
        loadScript('tromml.js');
      },
      (error) => fail('the game\'s data could not be loaded: ' + error.message),
    );
})();
