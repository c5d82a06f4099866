// The page's probe: the one way the page's checks (tests/web/page_test.js) read the game.
// page.js loads it only when the page's address has ?probe, and starts the game once it is in
// place; a page opened without it counts nothing, wraps no audio and keeps no copy of a
// frame, and has no window.tromml.
//
// window.tromml, with ?probe:
//   framesPresented, soundsStarted  frames shown and sounds started since the page opened
//   audibleBuffers                  audio buffers that carried sound (SDL's audio callback,
//                                   wrapped each time a game opens the audio)
//   firstFrameMs, firstFrame        performance.now() at the first frame shown, and its RGBA
//                                   pixels as the canvas showed them
//   heapInUse()                     bytes the game holds on its heap (null before it runs)
//   memoryBytes()                   the size of the game's WebAssembly memory
//   and the page's own record, read and written through: running, playing, gamesStarted,
//   gameEnded {exitCode, recording}, replay {exitCode, summary, errors, ms}, errors, stderr,
//   notes and refusals (page.js), and the player's files' (player_files.js): filesChanged,
//   filesKept, saves, filesNotKept, filesNotRead, storageLasting, changedElsewhere,
//   editingLevel.
'use strict';

window.trommlProbe = {
  install(record, canvas) {
    const probe = record;
    probe.framesPresented = 0;
    probe.soundsStarted = 0;
    probe.audibleBuffers = 0;
    probe.firstFrameMs = null;
    probe.firstFrame = null;
    probe.heapInUse = () => (probe.running ? Module._tromml_heap_in_use() : null);
    probe.memoryBytes = () => (typeof wasmMemory === 'object' ? wasmMemory.buffer.byteLength : null);

    // The game calls these (platform/web/page_device.cpp) when the page defines them.
    Module.onFramePresented = () => {
      probe.framesPresented += 1;
      if (probe.firstFrameMs === null) {
        probe.firstFrameMs = performance.now();
        probe.firstFrame = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      }
    };
    Module.onSoundStarted = () => {
      probe.soundsStarted += 1;
    };

    // SDL keeps its audio node in Module.SDL2; each game opens a new one.
    const watched = new WeakSet();
    function watchAudio() {
      const audio = Module.SDL2 && Module.SDL2.audio;
      const node = audio && audio.scriptProcessorNode;
      if (node && node.onaudioprocess && !watched.has(node)) {
        watched.add(node);
        const fill = node.onaudioprocess;
        node.onaudioprocess = function (event) {
          fill.call(this, event);
          const samples = event.outputBuffer.getChannelData(0);
          if (samples.some((sample) => sample !== 0)) probe.audibleBuffers += 1;
        };
      }
      setTimeout(watchAudio, 100);
    }
    watchAudio();

    window.tromml = probe;
  },
};
