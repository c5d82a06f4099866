// The game's web page in Debian's chromium, headless, driven through puppeteer-core and read
// through the page's probe (web/probe.js, on with ?probe): the first menu frame against the
// desktop's first, the fonts of the faces the game does not name arriving after it, the
// picture fitted to the window, a click on "F1 NEW GAME", a walk to the
// first coin with the heads-up display's count changing and a sound started, a desktop
// recording replayed in the page to the desktop's end state, bad recordings refused with the
// page running on, Escape ending the game and its recording taken from the page, "Play again"
// three times and the game's memory over 20 games, the page without ?probe carrying no probe,
// play on a touch screen (taps, swipes, the on-screen buttons), the page starting and playing
// offline after one visit with an old version's cache dropped and a new version taking over,
// a link made by --share playing its level (and a damaged one refused, with the game going
// on), a challenge's link racing its ghost, won, and a forged one refused (page_race.js), a
// page that cannot load its WebAssembly saying so, and a level made in the page's
// editor: saved, linked with F6, downloaded, kept over a reload and a browser restarted on
// the same profile, listed in the chooser and the level list, played from its downloaded
// file, with damaged, empty and huge level files refused; and on a touch screen a long press
// painting in the editor and a two-finger tap erasing. What keeps the player's work: a
// large file that is no recording refused by its start, a desktop editing session replayed
// without touching the player's files or stopping the game, the store never holding a level
// without its list entry, the level made coming back whole when the WebAssembly is ready
// after the store (Firefox's order, made here by holding it back), full and refusing
// storage, the storage promise, a refused clipboard, storage cleared while the page is open,
// a reload with unsaved edits, a level link typed into the address bar, two tabs of one
// browser, a refused pointer and full screen, storage that cannot be read, and the levels
// the page's earlier version kept.
//
//   node page_test.js URL MODULES_DIR WORK_DIR SITE_DIR
//
// URL is the page's index.html as served from SITE_DIR (a copy of the page the check may
// change). With TROMML_PHONE_SHOT=FILE in the environment it only takes the README's picture
// of the page on a phone into FILE (scripts/screenshots.sh). WORK_DIR holds desktop.rec,
// desktop-end.txt, menu.ppm, shared.code and shared-N.ppm, and race.code, forged.code and
// forged.reason (made by the desktop) and gets the race's files (page_race.js),
// page.rec, page-replay.txt, figures.txt, and the level made in the editor: made.lvl,
// made-list.txt (the level list it was saved into), made.name and made.tromml (downloaded);
// it reads editing.rec and editing-end.txt (an editing session the desktop recorded, and its
// end state). Prints one line a check; exit code 1 when any failed.
'use strict';

const fs = require('fs');
const path = require('path');
const game = require('./game_constants.js');

const [url, modulesDir, workDir, siteDir] = process.argv.slice(2);
const probeUrl = url + '?probe';
const puppeteer = require(path.join(modulesDir, 'node_modules', 'puppeteer-core'));

let failures = 0;
function check(what, ok, detail) {
  console.log((ok ? 'PASS ' : 'FAIL ') + what + (ok || detail === undefined ? '' : ': ' + detail));
  if (!ok) failures += 1;
}
const figures = [];
function figure(line) {
  console.log('FIGURE ' + line);
  figures.push(line);
}
const {
  sleep, readPpm, differingPixels, sameRgb, sharedLevelPictures, showsOneOf, actUntil, NEW_GAME, chooserRowY,
  newLevelRowY, PAINTED, canvasPixels, pagePoint, levelShows, rowShown, cellPainted, clickFrameUntil, clickNewGame,
  walkToFirstCoin, clickPageButton, gameLevelCount, levelFiles, waitFor, menuShows, gameRuns, endGameWithEscape,
  playAgain, openChooser, makeAndSaveLevel, checkLevelListed, leaveEditor,
} = require('./page_driving.js')(check);
const checkRaces = require('./page_race.js')(check, require('./page_driving.js')(check), workDir, probeUrl);

async function replayFile(page, file) {
  await page.evaluate(() => {
    window.tromml.replay = null;
    const box = document.getElementById('replay');
    box.textContent = '';
    box.classList.remove('error');
  });
  const input = await page.$('#load-recording');
  await input.uploadFile(file);
  await page.waitForFunction(
    () => window.tromml.replay !== null || document.getElementById('replay').classList.contains('error'),
    { timeout: 120000, polling: 20 },
  );
  return page.evaluate(() => ({
    replay: window.tromml.replay,
    shown: document.getElementById('replay').textContent,
    isError: document.getElementById('replay').classList.contains('error'),
  }));
}

// The player's files: those in the page's player's folder and those its store holds, by name.
async function playersFiles(page) {
  return page.evaluate(async () => {
    const folder = [];
    const walk = (at, prefix) => {
      for (const entry of FS.readdir(at)) {
        if (entry === '.' || entry === '..') continue;
        if (FS.isDir(FS.stat(at + '/' + entry).mode)) walk(at + '/' + entry, prefix + entry + '/');
        else folder.push(prefix + entry);
      }
    };
    walk('/player', '');
    const stored = window.trommlStore ? Array.from((await window.trommlStore.readAll()).keys()) : ['(no store)'];
    return { folder: folder.sort(), stored: stored.sort() };
  });
}

async function newPage(context, consoleErrors) {
  const page = await context.newPage();
  page.on('console', (message) => {
    // What the checks themselves ask for and must not get: a file the offline page cannot
    // fetch, and the icon an image's page asks for.
    const where = (message.location() && message.location().url) || '';
    if (/not-kept-|\/favicon\.ico$/.test(where)) return;
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('dialog', (dialog) => {
    consoleErrors.push('dialog: ' + dialog.message());
    dialog.accept();
  });
  return page;
}

// --- the first picture, the picture's fit, a game, replays, the end and "Play again" -------

// The first picture in a browser started a moment before: the browser's own processes are
// still starting beside the page (on two cores that is most of the wait), so it is a figure
// of its own. The page is opened in a context of its own, so the page opened next, in a
// browser that has started as a player's has, still comes from the network.
async function firstPictureInANewBrowser(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, consoleErrors);
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (await menuShows(page, 'the menu shows in a browser just started')) {
    figure('first menu frame ' + (await page.evaluate(() => window.tromml.firstFrameMs)).toFixed(0) +
           ' ms after the page was opened in a browser started with it (from the network)');
  }
  await context.close();
  // The closed context's own work (its service worker was fetching the page's files) ends
  // before the page is opened again.
  await sleep(1000);
}

async function checkDesktopPage(page) {
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(probeUrl, { waitUntil: 'load' });
  check(`the page title is "Tromml ${game.version}"`, (await page.title()) === `Tromml ${game.version}`, await page.title());
  if (!(await menuShows(page, 'the menu shows'))) {
    return false;
  }
  const firstFrameMs = await page.evaluate(() => window.tromml.firstFrameMs);
  figure('first menu frame ' + firstFrameMs.toFixed(0) + ' ms after the page was opened (from the network, first visit)');

  const menu = readPpm(path.join(workDir, 'menu.ppm'));
  // The first frame as the page showed it (later frames of the menu are cleared white).
  const shown = Buffer.from(await page.evaluate(() => Array.from(window.tromml.firstFrame)));
  const differing = differingPixels(shown, menu);
  check('the menu\'s pixels are the desktop\'s', differing === 0, differing + ' pixels differ');
  // The fonts of faces the game does not name itself follow the first frame, with their bytes whole.
  const laterFonts = await waitFor(page, 'the later fonts arrive', () =>
    ['LiberationSerif-Regular.ttf', 'LiberationMono-Bold.ttf', 'DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']
      .every((name) => FS.analyzePath('/fonts/' + name).exists), 10000);
  check('the fonts of other faces arrive after the first frame', laterFonts &&
        (await page.evaluate(() => FS.stat('/fonts/DejaVuSans.ttf').size)) === fs.statSync('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf').size);
  check('without a touch screen the touch controls are not shown',
        await page.$eval('#controls', (element) => element.hidden && getComputedStyle(element).display === 'none'));

  // --- the picture fills the window, aspect kept, pixels sharp -------------------------
  const fitAt = async (width, height) => {
    await page.setViewport({ width: width, height: height });
    await waitFor(page, 'the picture fits a ' + width + ' x ' + height + ' window',
                  (height) => {
                    // The stage is the window above the bar (one line of buttons or more).
                    const stage = document.getElementById('stage');
                    const left = height - document.getElementById('bar').offsetHeight;
                    return stage.clientHeight === left && Math.abs(document.getElementById('canvas').getBoundingClientRect().height -
                                                                   Math.min(left, (stage.clientWidth * 3) / 4)) <= 1;
                  },
                  5000, height);
    return page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return { width: box.width, height: box.height, stageWidth: stage.width, stageHeight: stage.height,
               rendering: getComputedStyle(canvas).imageRendering };
    });
  };
  const big = await fitAt(1600, 1000);
  check('a wide window shows the picture as high as it fits',
        Math.abs(big.height - big.stageHeight) <= 1 && Math.abs(big.width / big.height - 4 / 3) < 0.01, JSON.stringify(big));
  check('the pixels are drawn sharp', big.rendering === 'pixelated', big.rendering);
  const tall = await fitAt(800, 1200);
  check('a tall window shows the picture as wide as it fits',
        Math.abs(tall.width - tall.stageWidth) <= 1 && Math.abs(tall.width / tall.height - 4 / 3) < 0.01, JSON.stringify(tall));
  const native = await fitAt(1024, 800);
  check('the window of the frame\'s size shows it 1:1', native.width === game.frame.width && native.height === game.frame.height, JSON.stringify(native));

  // --- "F1 NEW GAME" and a walk to the first coin ----------------------------------------
  check('a click on "F1 NEW GAME" starts a level', await clickNewGame(page));
  const soundsBefore = await page.evaluate(() => window.tromml.soundsStarted);
  const audibleBefore = await page.evaluate(() => window.tromml.audibleBuffers);
  await page.keyboard.down('d');
  check('walking right to the first coin changes the coin count shown', await walkToFirstCoin(page, async () => {}));
  await page.keyboard.up('d');
  const sounds = await page.evaluate(() => window.tromml.soundsStarted);
  check('taking the coin starts a sound', sounds > soundsBefore, sounds + ' sounds started');
  const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  // The browser is started with autoplay allowed, so the page's audio runs from the start.
  check('the page\'s audio runs', audio === 'running', 'the audio context is ' + audio);
  const audible = await actUntil(async () => {},
                                 () => page.evaluate((before) => window.tromml.audibleBuffers > before, audibleBefore), 3000);
  check('the page plays the sound', audible, 'no audible buffer within 3 s');

  // --- a desktop recording replayed in the page, while the game runs ------------------
  const desktopEnd = fs.readFileSync(path.join(workDir, 'desktop-end.txt'), 'utf8');
  const replayed = await replayFile(page, path.join(workDir, 'desktop.rec'));
  check('the desktop recording replays in the page', replayed.replay && replayed.replay.exitCode === 0, replayed.shown);
  check('the page\'s replay ends where the desktop\'s does', replayed.replay && replayed.replay.summary === desktopEnd,
        '\n--- page\n' + (replayed.replay && replayed.replay.summary) + '--- desktop\n' + desktopEnd);
  check('the end state is shown on the page', replayed.shown.includes(desktopEnd.split('\n')[0]), replayed.shown);
  const frames = Number((desktopEnd.match(/^frames:\s*(\d+)/m) || [])[1]);
  let bestMs = replayed.replay ? replayed.replay.ms : null;
  for (let i = 0; i < 2 && bestMs !== null; ++i) {
    const again = await replayFile(page, path.join(workDir, 'desktop.rec'));
    if (again.replay && again.replay.ms !== null) bestMs = Math.min(bestMs, again.replay.ms);
  }
  if (bestMs !== null && frames > 0) {
    figure('page replay of ' + frames + ' frames (best of 3): ' + bestMs.toFixed(1) + ' ms, ' +
           (bestMs / frames).toFixed(3) + ' ms a frame');
  }

  // --- bad recordings: refused with the reason, the page running on --------------------
  const good = fs.readFileSync(path.join(workDir, 'desktop.rec'));
  const badFiles = {
    // Cut inside its last record (a cut between two records is a recording that ends early,
    // which replays to where it ends).
    'truncated.rec': [good.subarray(0, good.length - 1), /stopped early/],
    'other-version.rec': [Buffer.concat([good.subarray(0, 8), Buffer.from([99, 0]), good.subarray(10)]), /version/],
    'not-a-recording.rec': [Buffer.from('this is no recording at all\n'), /not an input recording/],
    'empty.rec': [Buffer.alloc(0), /too short to be an input recording/],
  };
  for (const [name, [bytes, reason]] of Object.entries(badFiles)) {
    fs.writeFileSync(path.join(workDir, name), bytes);
    const result = await replayFile(page, path.join(workDir, name));
    check(name + ' is refused with its reason shown', result.isError && reason.test(result.shown), result.shown);
    await page.keyboard.press('a');
    if (await gameRuns(page, 'the game runs on after ' + name)) check('the game runs on after ' + name, true);
  }
  const huge = path.join(workDir, 'huge.rec');
  fs.closeSync(fs.openSync(huge, 'w'));
  fs.truncateSync(huge, 257 * 1024 * 1024);
  const hugeResult = await replayFile(page, huge);
  check('a recording of 257 MiB is refused from its size', hugeResult.isError && /more than/.test(hugeResult.shown),
        hugeResult.shown);
  fs.unlinkSync(huge);
  // A large file that is no recording is refused by its start, before it is read whole.
  const large = path.join(workDir, 'large.rec');
  fs.closeSync(fs.openSync(large, 'w'));
  fs.truncateSync(large, 200 * 1024 * 1024);
  const memoryBefore = await page.evaluate(() => window.tromml.memoryBytes());
  const largeResult = await replayFile(page, large);
  const memoryAfter = await page.evaluate(() => window.tromml.memoryBytes());
  check('a 200 MB file that is no recording is refused by its start, the game\'s memory as it was',
        largeResult.isError && /not an input recording/.test(largeResult.shown) && memoryAfter === memoryBefore,
        largeResult.shown + ' memory ' + memoryBefore + ' -> ' + memoryAfter);
  fs.unlinkSync(large);

  // --- an editing session recorded on the desktop: replayed aside, the game going on -----
  const editingEnd = fs.readFileSync(path.join(workDir, 'editing-end.txt'), 'utf8');
  const editing = await replayFile(page, path.join(workDir, 'editing.rec'));
  check('a desktop editing session replays in the page to the desktop\'s end state',
        editing.replay !== null && editing.replay.exitCode === 0 && editing.replay.summary === editingEnd, editing.shown);
  const editingRuns = await gameRuns(page, 'the game runs on after the editing session\'s replay');
  const afterEditing = await page.evaluate(() => ({ errors: window.tromml.errors, shown: document.getElementById('message').hidden ? '' : document.getElementById('message').textContent }));
  check('the game runs on after the editing session\'s replay, with nothing over the picture',
        editingRuns && afterEditing.errors.length === 0 && afterEditing.shown === '', JSON.stringify(afterEditing));
  const ownedAfterReplay = await playersFiles(page);
  check('the editing session\'s replay writes nothing into the player\'s folder or the browser\'s storage',
        ownedAfterReplay.folder.length === 0 && ownedAfterReplay.stored.length === 0, JSON.stringify(ownedAfterReplay));

  // --- Escape ends the game; its recording is taken from the page ----------------------
  if (await endGameWithEscape(page)) {
    const ended = await page.evaluate(() => window.tromml.gameEnded);
    check('Escape ends the game with exit code 0', ended.exitCode === 0, JSON.stringify(ended));
    const saveable = await page.evaluate(() => !document.getElementById('save-recording').disabled);
    check('the game\'s recording can be saved', saveable && ended.recording !== '',
          (await page.evaluate(() => window.tromml.stderr)).join(' | '));
    check('the page offers "Play again"', await page.$eval('#ended', (element) => !element.hidden &&
          document.activeElement === document.getElementById('play-again')));
  }
  if (await page.evaluate(() => window.tromml.gameEnded && window.tromml.gameEnded.recording !== '')) {
    const bytes = await page.evaluate(() => Array.from(FS.readFile(window.tromml.gameEnded.recording)));
    fs.writeFileSync(path.join(workDir, 'page.rec'), Buffer.from(bytes));
    const own = await replayFile(page, path.join(workDir, 'page.rec'));
    check('the page replays its own recording', own.replay && own.replay.exitCode === 0, own.shown);
    fs.writeFileSync(path.join(workDir, 'page-replay.txt'), own.replay ? own.replay.summary : '');
  }
  return true;
}

// "Play again" three times, each a game from the menu to a level and Escape.
async function checkPlayAgain(page) {
  for (let round = 1; round <= 3; ++round) {
    if (!(await playAgain(page))) return;
    const state = await page.evaluate(() => ({ games: window.tromml.gamesStarted, ended: window.tromml.gameEnded,
                                               shown: !document.getElementById('ended').hidden }));
    check('"Play again" ' + round + ' starts game ' + (round + 1) + ' in the same page',
          state.games === round + 1 && state.ended === null && !state.shown, JSON.stringify(state));
    check('game ' + (round + 1) + ': a click on "F1 NEW GAME" starts a level', await clickNewGame(page));
    if (await endGameWithEscape(page)) {
      const ended = await page.evaluate(() => window.tromml.gameEnded);
      check('game ' + (round + 1) + ' ends with exit code 0 and its recording', ended.exitCode === 0 && ended.recording !== '',
            JSON.stringify(ended));
    }
  }
}

// The game's memory after each of 20 more games (start-up, the menu, Escape): the heap in use
// and the WebAssembly memory stay where the second game left them, and so does the page's
// script heap after a garbage collection.
async function checkMemoryOverGames(page) {
  const session = await page.createCDPSession();
  const heaps = [];
  for (let game = 1; game <= 20; ++game) {
    if (!(await playAgain(page)) || !(await endGameWithEscape(page))) return;
    await session.send('HeapProfiler.collectGarbage');
    const script = await session.send('Runtime.getHeapUsage');
    heaps.push({ ...(await page.evaluate(() => ({ heap: window.tromml.heapInUse(), memory: window.tromml.memoryBytes() }))),
                 script: script.usedSize });
  }
  const second = heaps[1];
  const last = heaps[heaps.length - 1];
  figure('memory after game 2 and game 20 of 20 played again: game heap in use ' + second.heap + ' -> ' + last.heap +
         ' bytes, WebAssembly memory ' + second.memory + ' -> ' + last.memory + ' bytes, page script heap ' +
         second.script + ' -> ' + last.script + ' bytes');
  check('the game\'s heap does not grow over 20 games', last.heap <= second.heap + 64 * 1024,
        heaps.map((h) => h.heap).join(' '));
  check('the WebAssembly memory does not grow over 20 games', last.memory === second.memory,
        heaps.map((h) => h.memory).join(' '));
  check('the page\'s script heap does not grow over 20 games', last.script <= second.script + 2 * 1024 * 1024,
        heaps.map((h) => h.script).join(' '));
  await session.detach();
}

// The page in the browser's own profile, once its service worker runs, can be installed
// (added to a home screen): manifest, icons and worker as the browser wants them.
async function checkInstallable(page) {
  const kept = await waitFor(page, 'the service worker runs', async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active !== null && navigator.serviceWorker.controller !== null;
  }, 30000);
  if (!kept) return;
  const session = await page.createCDPSession();
  const installability = await session.send('Page.getInstallabilityErrors');
  check('the page can be installed (added to a home screen)', installability.installabilityErrors.length === 0,
        JSON.stringify(installability.installabilityErrors));
  await session.detach();
}

// --- the page opened without ?probe carries no probe ---------------------------------------
async function checkNoProbe(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, consoleErrors);
  const requested = [];
  page.on('request', (request) => requested.push(new URL(request.url()).pathname));
  await page.goto(url, { waitUntil: 'load' });
  const runs = await waitFor(page, 'the page without ?probe runs the game', () => {
    if (!window.Module || !Module.calledRun) return false;
    const pixel = document.getElementById('canvas').getContext('2d').getImageData(451, 216, 1, 1).data;
    return pixel[3] !== 0;
  }, 30000);
  if (runs) {
    const found = await page.evaluate(() => ({
      tromml: typeof window.tromml,
      probe: typeof window.trommlProbe,
      replayBytes: typeof window.trommlReplayBytes,
      frameHook: typeof Module.onFramePresented,
      soundHook: typeof Module.onSoundStarted,
    }));
    check('without ?probe the page has no window.tromml, no counters and no hooks',
          Object.values(found).every((kind) => kind === 'undefined'), JSON.stringify(found));
    check('without ?probe the page does not load probe.js', !requested.some((name) => name.endsWith('/probe.js')),
          requested.join(' '));
  }
  await context.close();
}

// --- a touch screen: taps, swipes, the arrow buttons and "Menu" ----------------------------
function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

async function swipe(page, dx, dy) {
  const from = await pagePoint(page, 512, 500);
  await page.touchscreen.touchStart(from.x, from.y);
  await page.touchscreen.touchMove(from.x + dx / 2, from.y + dy / 2);
  await page.touchscreen.touchMove(from.x + dx, from.y + dy);
  await page.touchscreen.touchEnd();
}

async function tapNewGame(page) {
  return actUntil(async () => {
    const point = await pagePoint(page, NEW_GAME.x, NEW_GAME.y);
    await page.touchscreen.tap(point.x, point.y);
  }, () => levelShows(page), 10000, 1000);
}

async function tapButton(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function checkTouch(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, consoleErrors);
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows on a touch screen'))) {
    return;
  }
  const names = ['up', 'down', 'left', 'right', 'Menu'];
  const found = {};
  for (const name of names) found[name] = await page.$('aria/' + name + '[role="button"]');
  check('the touch controls are buttons named "up", "down", "left", "right" and "Menu"',
        names.every((name) => found[name] !== null), names.filter((name) => found[name] === null).join(', '));
  if (!names.every((name) => found[name] !== null)) return;
  for (const [orientation, width, height] of [['portrait', 390, 844], ['landscape', 844, 390]]) {
    await page.setViewport({ width: width, height: height, hasTouch: true, isMobile: true });
    await waitFor(page, 'the page takes the ' + orientation + ' screen',
                  (width) => document.documentElement.clientWidth === width, 5000, width);
    const picture = await (await page.$('#canvas')).boundingBox();
    const covered = [];
    for (const name of names) {
      const box = await found[name].boundingBox();
      if (box === null || overlaps(box, picture)) covered.push(name);
    }
    check('in ' + orientation + ' the buttons are shown beside or below the picture, never over it',
          covered.length === 0 && picture.width > 0, 'covered or hidden: ' + covered.join(', ') + ' picture ' + JSON.stringify(picture));
  }
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await waitFor(page, 'the page stands upright again', () => document.documentElement.clientWidth === 390, 5000);

  check('a tap on "F1 NEW GAME" starts a level', await tapNewGame(page));
  check('swipes right walk Tromml to the first coin and the count changes', await walkToFirstCoin(page, () => swipe(page, 120, 0)));

  await tapButton(page, '#menu');
  if (await waitFor(page, '"Menu" ends the game as Escape does', () => window.tromml.gameEnded !== null, 10000)) {
    check('"Menu" ends the game as Escape does', true);
    await tapButton(page, '#play-again');
    if (await gameRuns(page, 'a tap on "Play again" starts the game again')) {
      check('a tap on "Play again" starts the game again', true);
      check('a tap on "F1 NEW GAME" starts a level in the next game', await tapNewGame(page));
      const right = found.right;
      check('the "right" button walks Tromml to the first coin and the count changes',
            await walkToFirstCoin(page, () => right.tap()));
    }
  }
  await context.close();
}

// --- offline after one visit; an old version's cache dropped; a new version taking over -----
async function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

// The network off (or on again) for the page and for its service worker, whose own fetches
// the page's emulation does not reach.
async function setOffline(page, offline, sessions) {
  await page.setOfflineMode(offline);
  if (sessions.length === 0) {
    const worker = await page.browserContext().waitForTarget((target) => target.type() === 'service_worker',
                                                             { timeout: 10000 });
    sessions.push(await worker.createCDPSession());
    await sessions[0].send('Network.enable');
  }
  await sessions[0].send('Network.emulateNetworkConditions',
                         { offline: offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

async function checkOffline(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, consoleErrors);
  await page.setViewport({ width: 1024, height: 800 });
  // The cache an older version of the page left behind.
  await page.goto(new URL('icon-192.png', url).href);
  await page.evaluate(() => caches.open('tromml-0000000000000000'));
  await page.goto(probeUrl, { waitUntil: 'load' });
  const kept = await waitFor(page, 'the service worker keeps the page', async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active !== null && navigator.serviceWorker.controller !== null;
  }, 30000);
  if (!kept) return;
  check('the service worker keeps the page', true);
  const names = await cacheNames(page);
  check('the old version\'s cache is dropped, the page\'s own kept', names.length === 1 && names[0].startsWith('tromml-') &&
        names[0] !== 'tromml-0000000000000000', names.join(' '));

  const workerSessions = [];
  await setOffline(page, true, workerSessions);
  await page.reload({ waitUntil: 'load' });
  if (await menuShows(page, 'offline, the page starts from its cache')) {
    check('offline, the page starts from its cache', true);
    figure('first menu frame ' + (await page.evaluate(() => window.tromml.firstFrameMs)).toFixed(0) +
           ' ms after the page was opened (offline, from the service worker\'s cache)');
    const network = await page.evaluate(() => fetch('not-kept-' + Date.now()).then(() => 'answered', () => 'failed'));
    check('offline, the network is off indeed', network === 'failed', network);
    check('offline, the later fonts come from the cache too', await waitFor(page, 'offline, the later fonts arrive', () =>
      FS.analyzePath('/fonts/DejaVuSans.ttf').exists, 10000));
    check('offline, a click on "F1 NEW GAME" starts a level', await clickNewGame(page));
    await page.keyboard.down('d');
    check('offline, Tromml walks to the first coin and the count changes', await walkToFirstCoin(page, async () => {}));
    await page.keyboard.up('d');
  }
  await setOffline(page, false, workerSessions);

  // A new version of the page: its service worker names another cache. The next visit with
  // the network installs it, and the version before is dropped.
  const worker = path.join(siteDir, 'sw.js');
  const old = fs.readFileSync(worker, 'utf8');
  const oldCache = (await cacheNames(page))[0];
  fs.writeFileSync(worker, old.replace(/const CACHE = CACHE_PREFIX \+ '[0-9a-f]+'/, "const CACHE = CACHE_PREFIX + 'ffffffffffffffff'"));
  await page.goto(probeUrl, { waitUntil: 'load' });
  const replaced = await actUntil(async () => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update())),
                                  async () => {
                                    const names = await cacheNames(page);
                                    return names.length === 1 && names[0] === 'tromml-ffffffffffffffff';
                                  }, 20000, 2000);
  check('a new version replaces the cached one on the next visit with the network',
        replaced, 'caches: ' + (await cacheNames(page)).join(' ') + ' (was ' + oldCache + ')');
  fs.writeFileSync(worker, old);
  await context.close();
}

// The README's picture of the page on a phone standing upright: a level after a tap on
// "F1 NEW GAME" and swipes that took Tromml to the first coin, with the touch controls.
async function takePhoneShot(browser, file) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows'))) return;
  const played = (await tapNewGame(page)) && (await walkToFirstCoin(page, () => swipe(page, 120, 0)));
  const controls = await page.$eval('#controls', (element) => !element.hidden);
  check('the phone shows a level after a tap and swipes, with the touch controls', played && controls);
  if (played && controls) {
    await page.screenshot({ path: file });
    console.log('wrote ' + file);
  }
}

// A link made by --share opens the page on the level's first screen, pixel for pixel as the
// desktop's --play shows it once the banner is gone (any of the pictures the coins take
// turns in), and plays it; a damaged link says why on the page and the menu comes up.
async function sharedLevelChecks(browser) {
  const code = fs.readFileSync(path.join(workDir, 'shared.code'), 'utf8').trim();
  const pictures = sharedLevelPictures(workDir);
  check('the desktop shows the shared level', code.length > 0 && pictures.length > 0, code);

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(probeUrl + '#level=' + code, { waitUntil: 'load' });
  const same = await showsOneOf(page, pictures, 30000);
  check('a link made by --share shows the level\'s first screen as the desktop\'s --play does', same);
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + 900, box.y + 700);
  const hudBefore = await canvasPixels(page, 0, 0, 320, 60);
  await page.keyboard.down('d');
  let hudChanged = false;
  for (let i = 0; i < 100 && !hudChanged; ++i) {
    await sleep(50);
    hudChanged = !hudBefore.equals(await canvasPixels(page, 0, 0, 320, 60));
  }
  await page.keyboard.up('d');
  check('the link\'s level plays: walking right takes its first coin', hudChanged);
  check('the link\'s level was not refused', (await page.evaluate(() => window.tromml.sharedLevelRefused)) === null);
  await page.close();

  const damaged = await context.newPage();
  await damaged.setViewport({ width: 1024, height: 800 });
  await damaged.goto(probeUrl + '#level=' + code.slice(0, -3), { waitUntil: 'load' });
  if (await waitFor(damaged, 'a damaged link is refused', () => window.tromml.sharedLevelRefused !== null, 30000)) {
    const note = await damaged.$eval('#shared-note', (element) => (element.hidden ? '' : element.textContent));
    check('a damaged link says why on the page', /damaged/.test(note), note);
  }
  if (await waitFor(damaged, 'the menu shows after a damaged link', () => window.tromml.firstFrame !== null, 30000)) {
    const first = Buffer.from(await damaged.evaluate(() => Array.from(window.tromml.firstFrame)));
    check('after a damaged link the normal game shows its menu', sameRgb(first, readPpm(path.join(workDir, 'menu.ppm'))));
  }
  await damaged.close();
  await context.close();
}

// --- the editor in the page: a level made, kept over a reload and a browser restart --------
async function startProfileBrowser(profile) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=1024,800'],
  });
}

async function openPage(browser, consoleErrors) {
  const page = await newPage(browser.defaultBrowserContext(), consoleErrors);
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(probeUrl, { waitUntil: 'load' });
  const ok = await menuShows(page, 'the menu shows');
  return ok ? page : null;
}

async function openLevelFile(page, file) {
  await page.evaluate(() => {
    window.tromml.levelFileRefused = null;
  });
  const before = await page.evaluate(() => window.tromml.gamesStarted);
  await (await page.$('#open-level')).uploadFile(file);
  await page.waitForFunction((before) => window.tromml.levelFileRefused !== null || window.tromml.gamesStarted > before,
                             { timeout: 20000, polling: 20 }, before).catch(() => {});
  return page.evaluate((before) => ({
    refused: window.tromml.levelFileRefused,
    note: document.getElementById('shared-note').hidden ? '' : document.getElementById('shared-note').textContent,
    started: window.tromml.gamesStarted > before,
  }), before);
}

async function checkEditorKeepsLevels(consoleErrors) {
  const profile = path.join(workDir, 'profile');
  let browser = await startProfileBrowser(profile);
  try {
    await browser.defaultBrowserContext().overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write',
                                                                                    'clipboard-sanitized-write']);
    const page = await openPage(browser, consoleErrors);
    if (!page) return;
    const levels = await gameLevelCount(page);
    // Fault: a reload right after Ctrl+S kept the level without its list entry. The store is
    // read while it saves, each read one transaction: it never holds the level alone.
    const saved = await makeAndSaveLevel(page, levels, PAINTED, () => page.evaluate(() => {
      window.halfSaves = [];
      window.storeReads = 0;
      window.storeWatch = setInterval(() => window.trommlStore.readAll().then((files) => {
        window.storeReads += 1;
        const list = files.get('data/levels/levellist.txt');
        const text = list ? new TextDecoder().decode(list.bytes) : '';
        for (const name of files.keys()) {
          if (name.endsWith('.lvl') && !text.includes('map = ' + name.split('/').pop())) window.halfSaves.push(name);
        }
      }), 1);
    }));
    await sleep(100);
    const watched = await page.evaluate(() => {
      clearInterval(window.storeWatch);
      return { halfSaves: window.halfSaves, reads: window.storeReads };
    });
    check('while Ctrl+S saves, the store never holds the level without its list entry',
          watched.reads > 0 && watched.halfSaves.length === 0, JSON.stringify(watched));
    const files = saved || (await levelFiles(page));
    check('Ctrl+S saves the level and the level list into the browser\'s storage',
          saved !== null && files.length === 2 && files.includes('levellist.txt'), files.join(' '));
    const made = files.find((name) => name.endsWith('.lvl'));

    // F6: the page's link to the level, in the clipboard.
    await page.keyboard.press('F6');
    if (await waitFor(page, 'F6 copies the level\'s link', () => window.tromml.copied !== null, 5000)) {
      const copied = await page.evaluate(() => window.tromml.copied);
      check('F6 gives the page\'s own link to the level', copied.startsWith(probeUrl + '#level='), copied);
      const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch((error) => 'refused: ' + error.message));
      check('F6 puts the link into the clipboard', clipboard === copied, clipboard);
    }

    // "Download level": the code as --share prints it (the desktop compares, run_web_test.sh).
    await clickPageButton(page, '#download-level');
    if (await waitFor(page, '"Download level" gives the level', () => window.tromml.downloaded !== null, 5000)) {
      const downloaded = await page.evaluate(() => window.tromml.downloaded);
      const copied = await page.evaluate(() => window.tromml.copied || '');
      check('"Download level" gives the level\'s code as a .tromml file',
            downloaded.name === made.replace(/\.lvl$/, '.tromml') && copied.endsWith('#level=' + downloaded.content.trim()),
            JSON.stringify(downloaded));
      fs.writeFileSync(path.join(workDir, 'made.tromml'), downloaded.content);
      for (const [from, to] of [[made, 'made.lvl'], ['levellist.txt', 'made-list.txt']]) {
        const bytes = await page.evaluate((name) => Array.from(FS.readFile('/player/data/levels/' + name)), from);
        fs.writeFileSync(path.join(workDir, to), Buffer.from(bytes));
      }
      fs.writeFileSync(path.join(workDir, 'made.name'), made);
    }
    await leaveEditor(page);

    await page.reload({ waitUntil: 'load' });
    if (await menuShows(page, 'the page comes back after a reload')) {
      const again = await levelFiles(page);
      check('after a reload the level made is there', again.includes(made), again.join(' '));
      await checkLevelListed(page, levels, 'after a reload');
      const list = await page.evaluate(() => new TextDecoder().decode(FS.readFile('data/levels/levellist.txt')));
      check('after a reload the level list the game reads ends with the level made',
            new RegExp('\\[' + (levels + 1) + '\\]\\s*map\\s*=\\s*' + made.replace('.', '\\.')).test(list), list.slice(-120));

      // Level files: bad ones refused with the game's reason over the picture, the game going on.
      const code = fs.readFileSync(path.join(workDir, 'made.tromml'), 'utf8').trim();
      const huge = path.join(workDir, 'huge.tromml');
      fs.closeSync(fs.openSync(huge, 'w'));
      fs.truncateSync(huge, 10 * 1024 * 1024);
      const bad = [
        ['damaged.tromml', code.slice(0, -3) + '\n', /damaged/],
        ['empty.tromml', '', /./],
        ['huge.tromml', null, /larger than a shared level's file can be/],
      ];
      for (const [name, content, reason] of bad) {
        if (content !== null) fs.writeFileSync(path.join(workDir, name), content);
        const result = await openLevelFile(page, path.join(workDir, name));
        check('a level file ' + name + ' is refused with the game\'s reason over the picture',
              result.refused !== null && reason.test(result.refused) && result.note.includes(result.refused) && !result.started,
              JSON.stringify(result));
        if (await gameRuns(page, 'the game runs on after ' + name)) check('the game runs on after ' + name, true);
      }
      fs.unlinkSync(huge);
      const good = await openLevelFile(page, path.join(workDir, 'made.tromml'));
      check('the downloaded level file plays in the page', good.refused === null && good.started, JSON.stringify(good));
      if (good.started) {
        check('the opened file shows its level', await actUntil(async () => {}, () => cellPainted(page, PAINTED[0]), 15000));
      }
    }
    await browser.close();

    // The browser closed and started again on the same profile.
    browser = await startProfileBrowser(profile);
    const restarted = await openPage(browser, consoleErrors);
    if (restarted) {
      const files = await levelFiles(restarted);
      check('after the browser restarted the level made is there', files.includes(made), files.join(' '));
      await checkLevelListed(restarted, levels, 'after the browser restarted');
      await checkLateRuntime(browser, consoleErrors, made);
    }
  } finally {
    await browser.close();
  }
}

// --- the player's files kept in every order, in every tab, full or cleared ------------------
const editorMessage = (page) => page.evaluate(() => UTF8ToString(Module._tromml_editor_message()));
const unsavedEdits = (page) => page.evaluate(() => Module._tromml_unsaved_edits() === 1);
const LEVELS = 'data/levels/';
const LIST = LEVELS + 'levellist.txt';

// The store's files as the page's own store reads them: name -> text (Latin-1).
async function storedFiles(page) {
  return page.evaluate(async () => {
    const files = {};
    for (const [name, file] of await window.trommlStore.readAll()) {
      files[name] = Array.from(file.bytes, (byte) => String.fromCharCode(byte)).join('');
    }
    return files;
  });
}

// A page of its own in `context`, with the menu shown; dialogs are answered by `dialogs`
// (a function of the dialog), else accepted and recorded as errors.
async function openKeepingPage(context, consoleErrors, beforeLoad) {
  const page = await newPage(context, consoleErrors);
  await page.setViewport({ width: 1024, height: 800 });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(probeUrl, { waitUntil: 'load' });
  return (await menuShows(page, 'the menu shows')) ? page : null;
}

// The level open in the editor, below the player's folder, once the page follows it too
// (it holds the level for its tab); "" while none is.
function levelInEditor(page) {
  return page.evaluate(() => {
    const level = UTF8ToString(Module._tromml_editing_level()).replace(/^\.\//, '');
    return level !== '' && window.tromml.editingLevel === level ? level : '';
  });
}

// Opens the editor's chooser (listing `rows` levels) and a new level in it, with a cell
// painted; the level's name below the player's folder, or null.
async function editNewLevel(page, rows) {
  if (!(await openChooser(page, rows))) return null;
  const opened = await clickFrameUntil(page, 512, newLevelRowY(rows), async () => (await levelInEditor(page)) !== '');
  check('"NEUES LEVEL" opens a new level', opened);
  if (!opened || !(await paintCell(page, PAINTED[0]))) return null;
  return levelInEditor(page);
}

// Opens row `row` of the chooser (listing `rows` levels); the level's name or null.
async function editListedLevel(page, rows, row) {
  if (!(await openChooser(page, rows))) return null;
  const opened = await clickFrameUntil(page, 512, chooserRowY(row), async () => (await levelInEditor(page)) !== '');
  return opened ? levelInEditor(page) : null;
}

// An edit: ground painted into the cell (an empty one), with the game's pointer.
async function paintCell(page, cell) {
  return clickFrameUntil(page, cell[0] * 32 + 16, cell[1] * 32 + 16, () => cellPainted(page, cell));
}
// Cells for edits one after another, none of them painted before.
const EDITS = [[10, 14], [12, 14], [14, 14], [16, 14], [18, 14], [20, 14], [22, 14], [24, 14]];

// Ctrl+S, and what the editor's status line says once the save is over.
async function saveWithCtrlS(page) {
  const before = await page.evaluate(() => window.tromml.saves);
  await page.keyboard.down('Control');
  await page.keyboard.press('s');
  await page.keyboard.up('Control');
  await page.waitForFunction((before) => window.tromml.saves > before, { timeout: 20000, polling: 20 }, before)
    .catch(() => {});
  return editorMessage(page);
}

const noteShown = (page) => page.evaluate(() =>
  (document.getElementById('page-note').hidden ? '' : document.getElementById('page-note-text').textContent));

// The page's note and the picture: side by side, never one over the other.
async function noteCoversNothing(page) {
  return page.evaluate(() => {
    const note = document.getElementById('page-note').getBoundingClientRect();
    const picture = document.getElementById('canvas').getBoundingClientRect();
    return note.bottom <= picture.top || note.top >= picture.bottom;
  });
}

// Fault: the store read before the game's memory existed (Firefox's order on every reload,
// WebKit's on two of three) left the files empty. Here the WebAssembly is held back for a
// moment, so chromium has that order too; the level made must come back whole.
async function checkLateRuntime(browser, consoleErrors, made) {
  const page = await newPage(browser.defaultBrowserContext(), consoleErrors);
  await page.evaluateOnNewDocument(() => {
    const later = (instantiate) => function (...args) {
      return new Promise((wait) => setTimeout(wait, 1500)).then(() => instantiate.apply(this, args));
    };
    WebAssembly.instantiateStreaming = later(WebAssembly.instantiateStreaming);
    WebAssembly.instantiate = later(WebAssembly.instantiate);
  });
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (await menuShows(page, 'the page starts with its WebAssembly held back')) {
    const saved = fs.readFileSync(path.join(workDir, 'made.lvl'));
    const found = await page.evaluate((name) => {
      const path = '/player/data/levels/' + name;
      return { size: FS.analyzePath(path).exists ? FS.stat(path).size : -1, notRead: window.tromml.filesNotRead,
               errors: window.tromml.errors };
    }, made);
    check('with the WebAssembly ready after the store (Firefox\'s order), the level made comes back whole',
          found.size === saved.length && found.notRead === null && found.errors.length === 0, JSON.stringify(found));
  }
  await page.close();
}

// Full and refused storage, a clipboard refused, storage cleared while the page is open,
// leaving with unsaved edits, and a level link typed into the address bar.
async function checkStoreRefusals(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await openKeepingPage(context, consoleErrors, () => {
    // A browser that will not promise to keep the page's storage.
    navigator.storage.persisted = () => Promise.resolve(false);
    navigator.storage.persist = () => Promise.resolve(false);
  });
  if (!page) return;
  const levels = await gameLevelCount(page);
  const level = await editNewLevel(page, levels);
  check('a new level opens in the editor', level === LEVELS + 'level' + (levels + 1) + '.lvl', String(level));
  if (!level) return;
  const file = level.split('/').pop();

  // A full store and a refused write: the save says so, the edits stay, the editor goes on.
  const refusals = [
    ['QuotaExceededError', 'the browser\'s storage is full'],
    ['UnknownError', 'the browser\'s storage refused it'],
  ];
  for (const [index, [error, said]] of refusals.entries()) {
    await page.evaluate((error) => {
      window.realPut = window.realPut || IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('The store says no.', error);
      };
    }, error);
    const message = await saveWithCtrlS(page);
    const after = await page.evaluate(() => ({
      unsaved: Module._tromml_unsaved_edits() === 1,
      offered: document.getElementById('download-level').classList.contains('offered'),
      errors: window.tromml.errors,
    }));
    const note = await noteShown(page);
    const owned = await playersFiles(page);
    check('a save into storage refusing it with ' + error + ' says "' + said + '" in the status line, the edits kept',
          message === file + ': not saved, ' + said && after.unsaved && after.errors.length === 0,
          message + ' ' + JSON.stringify(after));
    check('after ' + error + ' the note offers "Download level", beside the picture',
          note.includes(said) && note.includes('"Download level"') && after.offered && (await noteCoversNothing(page)),
          note);
    check('after ' + error + ' neither the level nor its list entry is kept, in the folder or the store',
          !owned.folder.includes(level) && !owned.stored.includes(level) && !owned.folder.includes(LIST),
          JSON.stringify(owned));
    check('after ' + error + ' the editor goes on', await paintCell(page, EDITS[index]));
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = window.realPut;
    });
  }
  const saved = await saveWithCtrlS(page);
  const stored = await storedFiles(page);
  check('with room again, Ctrl+S says "Gespeichert" and the store holds the level and its list entry',
        saved === 'Gespeichert: ' + file && level in stored && (stored[LIST] || '').includes('map = ' + file),
        saved + ' ' + Object.keys(stored).join(' '));
  check('the first save asked the browser to keep the storage, and the page says plainly that it may not',
        await actUntil(async () => {}, async () => (await page.evaluate(() => window.tromml.storageLasting)) === false &&
          (await page.evaluate(() => window.tromml.notes.some((note) => note.includes('does not promise to keep them')))), 3000));

  // The clipboard refused: the link is shown to copy by hand, nothing stops.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
  });
  await page.keyboard.press('F6');
  await waitFor(page, 'F6 copies the level\'s link', () => window.tromml.copyRefused !== null, 5000);
  const copy = await page.evaluate(() => ({ refused: window.tromml.copyRefused, shown: !document.getElementById('copy-note').hidden,
                                            errors: window.tromml.errors }));
  check('a refused clipboard shows the link to copy by hand, and nothing stops',
        copy.refused === 'Write permission denied.' && copy.shown && copy.errors.length === 0, JSON.stringify(copy));
  await clickPageButton(page, '#copy-close'); // the game holds the pointer since the picture was clicked

  // The site's storage cleared while the page is open: the next save stores the level again.
  const session = await page.createCDPSession();
  await session.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
  await session.detach();
  await sleep(300);
  await paintCell(page, EDITS[2]);
  const again = await saveWithCtrlS(page);
  const refilled = await storedFiles(page);
  const clearedNote = await noteShown(page);
  check('after the storage was cleared, the next save reaches a store opened again: "Gespeichert", level and list stored',
        again === 'Gespeichert: ' + file && level in refilled && (refilled[LIST] || '').includes('map = ' + file),
        again + ' ' + Object.keys(refilled).join(' '));
  check('the cleared storage is said in the page\'s own words, beside the picture',
        !/database connection/i.test(clearedNote) && (await page.evaluate(() => window.tromml.notes.some((note) =>
          note.includes('storage was emptied while the page was open')))) && (await noteCoversNothing(page)), clearedNote);

  // Leaving with unsaved edits asks first, and keeps them for the next visit.
  await paintCell(page, EDITS[3]);
  const asked = [];
  page.removeAllListeners('dialog');
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.accept();
  });
  await page.reload({ waitUntil: 'load' });
  check('a reload with unsaved edits asks first', asked.includes('beforeunload'), asked.join(' '));
  if (await menuShows(page, 'the page comes back after the reload')) {
    const kept = await playersFiles(page);
    check('the unsaved edits left by a reload are kept in the level\'s recovery file for the next visit',
          kept.folder.includes(level + '.recovery') && kept.stored.includes(level + '.recovery'), JSON.stringify(kept));
  }
  await checkLevelLinkTyped(page, asked);
  await context.close();
}

// Fault: a level link typed into the address bar reloaded the page, unsaved edits and all.
// It plays the level in the same page, and asks first when there are unsaved edits.
async function checkLevelLinkTyped(page, asked) {
  const code = fs.readFileSync(path.join(workDir, 'shared.code'), 'utf8').trim();
  await page.evaluate(() => {
    window.samePage = true;
  });
  const games = await page.evaluate(() => window.tromml.gamesStarted);
  await page.evaluate((code) => {
    location.hash = '#level=' + code;
  }, code);
  const played = await actUntil(async () => {}, () => page.evaluate((games) => window.tromml.gamesStarted > games &&
    window.tromml.sharedLevelRefused === null, games), 10000);
  const shown = played && (await actUntil(async () => {}, () => levelShows(page), 10000));
  check('a level link typed into the address bar plays its level in the same page',
        shown && (await page.evaluate(() => window.samePage === true)), 'played ' + played);

  const levels = await gameLevelCount(page);
  const level = await editNewLevel(page, levels + 1);
  if (!level) return;
  asked.length = 0;
  page.removeAllListeners('dialog');
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.dismiss();
  });
  await page.evaluate(() => {
    location.hash = '';
  });
  await sleep(500);
  const stayed = await page.evaluate(() => ({ editing: window.tromml.editing, unsaved: Module._tromml_unsaved_edits() === 1,
                                              hash: location.hash }));
  check('with unsaved edits a typed link asks first; "stay" keeps the editor, its edits and the address',
        asked.includes('confirm') && stayed.editing && stayed.unsaved && stayed.hash === '#level=' + code,
        asked.join(' ') + ' ' + JSON.stringify(stayed));
  page.removeAllListeners('dialog');
  page.on('dialog', (dialog) => dialog.accept());
  await page.evaluate(() => {
    location.hash = '';
  });
  const left = await waitFor(page, 'a link left to asks and plays', () => !window.tromml.editing && window.tromml.playing, 10000);
  const owned = await playersFiles(page);
  check('leaving the edits for the link keeps them in the level\'s recovery file, in the same page',
        left && owned.stored.includes(level + '.recovery') && (await page.evaluate(() => window.samePage === true)),
        JSON.stringify(owned));
}

// Fault: two tabs wiped each other's levels. Two tabs of one browser: each told of the
// other's saves, new names free in the store, a recovery save deleting nothing, one level
// open in both told, and a save over the other tab's newer save refused.
async function checkTwoTabs(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const lasting = () => {
    navigator.storage.persisted = () => Promise.resolve(true);
  };
  const first = await openKeepingPage(context, consoleErrors, lasting);
  const second = first && (await openKeepingPage(context, consoleErrors, lasting));
  if (!second) return;
  const levels = await gameLevelCount(first);
  await first.bringToFront();
  const levelA = await editNewLevel(first, levels);
  const savedA = levelA && (await saveWithCtrlS(first));
  check('tab A saves a new level', savedA === 'Gespeichert: ' + String(levelA).split('/').pop(), String(savedA));
  check('a browser that keeps the storage for good is not warned',
        (await first.evaluate(() => window.tromml.storageLasting)) === true &&
          !(await first.evaluate(() => window.tromml.notes.some((note) => note.includes('does not promise')))));
  const told = await actUntil(async () => {}, () => second.evaluate((level) =>
    window.tromml.changedElsewhere.includes(level), levelA), 5000);
  check('tab B is told that tab A changed the levels, and has them', told && (await noteShown(second)).includes(
    'Another tab of this page changed your levels') && (await playersFiles(second)).folder.includes(levelA),
        await noteShown(second));

  await second.bringToFront();
  const levelB = await editNewLevel(second, levels + 1);
  check('tab B\'s new level takes a name free in the store', levelB === LEVELS + 'level' + (levels + 2) + '.lvl',
        String(levelB));
  const savedB = levelB && (await saveWithCtrlS(second));
  const both = await storedFiles(first);
  check('tab B\'s save keeps tab A\'s level: the store holds both, and the list names both',
        savedB === 'Gespeichert: ' + String(levelB).split('/').pop() && levelA in both && levelB in both &&
          (both[LIST] || '').includes(levelA.split('/').pop()) && (both[LIST] || '').includes(String(levelB).split('/').pop()),
        savedB + ' ' + Object.keys(both).join(' ') + '\n' + both[LIST]);

  // Tab A, still on its level with an unsaved edit, keeps its recovery (as the minute's
  // save does): nothing of tab B's goes.
  await first.bringToFront();
  await paintCell(first, EDITS[0]);
  await first.evaluate(() => Module._tromml_keep_edits());
  await actUntil(async () => {}, async () => (levelA + '.recovery') in (await storedFiles(first)), 5000);
  const afterRecovery = await storedFiles(first);
  check('tab A\'s recovery save deletes nothing of tab B\'s',
        (levelA + '.recovery') in afterRecovery && levelB in afterRecovery &&
          (afterRecovery[LIST] || '').includes(String(levelB).split('/').pop()), Object.keys(afterRecovery).join(' '));

  // One level open in both tabs: the second is told; tab A saves it; tab B's save of the
  // same level is refused, so tab A's work stays.
  const savedAgain = await saveWithCtrlS(first);
  await second.bringToFront();
  await leaveEditor(second);
  const same = await editListedLevel(second, levels + 2, levels);
  const sameNote = await actUntil(async () => {}, async () => (await noteShown(second)).includes(
    'is open in the editor in another tab'), 5000);
  check('tab B opening the level open in tab A is told so', same === levelA && sameNote, String(same) + ' ' +
        (await noteShown(second)));
  await first.bringToFront();
  await paintCell(first, EDITS[1]);
  const savedThere = await saveWithCtrlS(first);
  const toldOfSave = await actUntil(async () => {}, async () => (await noteShown(second)).includes(
    'open in the editor here, was saved there'), 5000);
  await second.bringToFront();
  await paintCell(second, EDITS[2]);
  const refused = await saveWithCtrlS(second);
  const kept = await storedFiles(first);
  const tabA = await first.evaluate((name) => Array.from(FS.readFile('/player/' + name), (byte) =>
    String.fromCharCode(byte)).join(''), levelA);
  check('tab B is told that tab A saved the level open in both', savedAgain.startsWith('Gespeichert') &&
        savedThere.startsWith('Gespeichert') && toldOfSave, await noteShown(second));
  check('tab B\'s save over tab A\'s newer save is refused with the reason, and tab A\'s level stays',
        refused.startsWith('Nicht gespeichert: ' + levelA.split('/').pop() + ' wurde inzwischen anderswo ge') &&
          kept[levelA] === tabA && (await unsavedEdits(second)), refused);
  await context.close();
}

// Fault: Firefox's refusal of the pointer ("The document is not focused.") stopped the page
// with "Tromml cannot run here". The browser here refuses the pointer and full screen the
// same way; the game goes on, with a short note.
async function checkRefusals(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await openKeepingPage(context, consoleErrors, () => {
    Element.prototype.requestPointerLock = () =>
      Promise.reject(new DOMException('The document is not focused.', 'WrongDocumentError'));
    Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('Permissions check failed'));
  });
  if (!page) return;
  const started = await clickNewGame(page);
  await page.click('#fullscreen');
  await sleep(300);
  const after = await page.evaluate(() => ({ refusals: window.tromml.refusals || [], errors: window.tromml.errors,
                                             message: document.getElementById('message').hidden ? '' :
                                               document.getElementById('message').textContent }));
  check('a refused pointer and a refused full screen are short notes, never "Tromml cannot run here"',
        after.refusals.includes('The document is not focused.') && after.refusals.includes('Permissions check failed') &&
          after.errors.length === 0 && after.message === '', JSON.stringify(after));
  await page.keyboard.down('d');
  check('with the pointer refused the game goes on: a level starts and Tromml walks to the first coin',
        started && (await walkToFirstCoin(page, async () => {})));
  await page.keyboard.up('d');
  await context.close();
}

// A browser whose storage cannot be opened: said in the page's own words, and the game plays.
async function checkStoreUnreadable(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await openKeepingPage(context, consoleErrors, () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  });
  if (!page) return;
  const said = await page.evaluate(() => ({ notRead: window.tromml.filesNotRead, notes: window.tromml.notes || [],
                                            errors: window.tromml.errors }));
  check('storage that cannot be read is said in the page\'s own words',
        said.notRead !== null && said.notes.some((note) => note.startsWith('Your levels could not be read from the ' +
          'browser\'s storage')) && said.errors.length === 0, JSON.stringify(said));
  check('with storage that cannot be read the game still plays', await clickNewGame(page));
  await context.close();
}

// The levels the page's earlier version kept (emscripten's IndexedDB file system, a database
// "/player") come into the store on the first visit of this one.
async function checkEarlierPagesLevels(browser, consoleErrors, made) {
  const context = await browser.createBrowserContext();
  const origin = await context.newPage();
  await origin.goto(new URL('icon-192.png', url).href);
  const level = Array.from(fs.readFileSync(path.join(workDir, 'made.lvl')));
  const list = Array.from(fs.readFileSync(path.join(workDir, 'made-list.txt')));
  await origin.evaluate((made, level, list) => new Promise((done, failed) => {
    const request = indexedDB.open('/player', 21);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    request.onerror = () => failed(request.error);
    request.onsuccess = () => {
      const writing = request.result.transaction('FILE_DATA', 'readwrite');
      const files = writing.objectStore('FILE_DATA');
      const now = new Date();
      for (const folder of ['/player', '/player/data', '/player/data/levels']) files.put({ timestamp: now, mode: 0o40777 }, folder);
      files.put({ timestamp: now, mode: 0o100666, contents: new Uint8Array(level) }, '/player/data/levels/' + made);
      files.put({ timestamp: now, mode: 0o100666, contents: new Uint8Array(list) }, '/player/data/levels/levellist.txt');
      writing.oncomplete = () => {
        request.result.close();
        done();
      };
    };
  }), made, level, list);
  await origin.close();
  const page = await openKeepingPage(context, consoleErrors);
  if (page) {
    const owned = await playersFiles(page);
    const size = await page.evaluate((made) => FS.stat('/player/data/levels/' + made).size, made).catch(() => -1);
    check('the levels the page\'s earlier version kept come into the store, whole',
          owned.stored.includes(LEVELS + made) && owned.stored.includes(LIST) && size === level.length,
          JSON.stringify(owned) + ' ' + size);
  }
  await context.close();
}

// A long press in the editor paints where the finger rests and along where it moves; a tap
// with two fingers erases where the first went down.
async function checkTouchPaint(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, consoleErrors);
  await page.setViewport({ width: 1024, height: 800, hasTouch: true, isMobile: true });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows on a touch screen'))) {
    return;
  }
  const levels = await gameLevelCount(page);
  await tapButton(page, '#make-level');
  const chooser = await waitFor(page, 'a tap on "Make a level" opens the editor', () => window.tromml.editing, 10000) &&
    (await actUntil(async () => {}, () => rowShown(page, newLevelRowY(levels)), 10000));
  const opened = chooser && (await actUntil(async () => {
    const point = await pagePoint(page, 512, newLevelRowY(levels));
    await page.touchscreen.tap(point.x, point.y);
  }, async () => !(await rowShown(page, chooserRowY(0))), 10000, 1000));
  check('taps open a new level in the editor', opened);
  if (!opened) return;
  const from = await pagePoint(page, 5 * 32 + 16, 12 * 32 + 16);
  const to = await pagePoint(page, 8 * 32 + 16, 12 * 32 + 16);
  await page.touchscreen.touchStart(from.x, from.y);
  const held = await actUntil(async () => {}, () => cellPainted(page, [5, 12]), 5000);
  check('a long press paints where the finger rests', held);
  await page.touchscreen.touchMove(to.x, to.y);
  const dragged = await actUntil(async () => {}, () => cellPainted(page, [8, 12]), 5000);
  await page.touchscreen.touchEnd();
  const line = [];
  for (let column = 5; column <= 8; ++column) line.push(await cellPainted(page, [column, 12]));
  check('the held finger paints along where it moves', dragged && line.every(Boolean), JSON.stringify(line));

  const session = await page.createCDPSession();
  const erase = await pagePoint(page, 6 * 32 + 16, 12 * 32 + 16);
  const fingers = [{ x: erase.x, y: erase.y, id: 1 }, { x: erase.x + 60, y: erase.y + 40, id: 2 }];
  const erased = await actUntil(async () => {
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [fingers[0]] });
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }, async () => !(await cellPainted(page, [6, 12])), 5000, 1000);
  check('a tap with two fingers erases where the first went down', erased && (await cellPainted(page, [5, 12])) &&
        (await cellPainted(page, [7, 12])));

  await context.close();
}

// The whole editor by touch alone (taps and long presses; text only typed into the page's
// field, as a phone's on-screen keyboard types it): its keys shown beside the picture, a new
// level painted on two screens, undo and redo, the grid hidden and shown, saved, its link
// copied, play-tested and left, and its code pasted into the page's field opening it again.
const STATUS_PIXEL = { x: 1020, y: 760 }; // the status line's grey, shown with the grid and the palette
const COIN_TOOL = { x: 190, y: 20 }; // the palette's second button, the coin

async function paletteShown(page) {
  const [r, g, b] = await canvasPixels(page, STATUS_PIXEL.x, STATUS_PIXEL.y, 1, 1);
  return r === 32 && g === 32 && b === 32;
}

async function checkTouchEditor(browser, consoleErrors) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await newPage(context, consoleErrors);
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows on a touch screen'))) return;
  const levels = await page.evaluate(() =>
    (new TextDecoder().decode(FS.readFile('/game/data/levels/levellist.txt')).match(/^map\s*=/gm) || []).length);
  await tapButton(page, '#make-level');
  const chooser = (await waitFor(page, 'a tap on "Make a level" opens the editor', () => window.tromml.editing, 10000)) &&
    (await actUntil(async () => {}, () => rowShown(page, newLevelRowY(levels)), 10000));
  if (!chooser) return;
  const tapKey = (name) => tapButton(page, '::-p-aria(' + name + '[role="button"])');
  const names = ['◀ Screen', 'Screen ▶', 'Grid', 'Undo', 'Redo', 'Save', 'Play-test', 'Copy link', 'Leave', 'Open'];
  for (const [orientation, width, height] of [['upright', 320, 568], ['lying', 568, 320], ['upright', 390, 844]]) {
    await page.setViewport({ width: width, height: height, hasTouch: true, isMobile: true });
    await waitFor(page, 'the page takes the ' + width + ' screen', (width) => document.documentElement.clientWidth === width, 5000, width);
    const picture = await (await page.$('#canvas')).boundingBox();
    const misplaced = [];
    for (const name of names.concat(['A level\'s code or link, pasted'])) {
      const element = await page.$('::-p-aria(' + name + ')');
      const box = element && (await element.boundingBox());
      if (!box || overlaps(box, picture) || box.x < 0 || box.y < 0 || box.x + box.width > width + 0.5 ||
          box.y + box.height > height + 0.5) misplaced.push(name);
    }
    check('at ' + width + ' x ' + height + ' (' + orientation + ') the editor\'s keys and the paste field are beside the picture',
          misplaced.length === 0 && !(await page.$eval('#arrows', (element) => element.getClientRects().length > 0)),
          'misplaced: ' + misplaced.join(', '));
  }
  const opened = await actUntil(async () => {
    const point = await pagePoint(page, 512, newLevelRowY(levels));
    await page.touchscreen.tap(point.x, point.y);
  }, async () => !(await rowShown(page, chooserRowY(0))), 10000, 1000);
  check('by touch: a tap opens a new level', opened);
  if (!opened) return;
  const paint = async (cell) => {
    const at = await pagePoint(page, cell[0] * 32 + 16, cell[1] * 32 + 16);
    await page.touchscreen.touchStart(at.x, at.y);
    const done = await actUntil(async () => {}, () => cellPainted(page, cell), 5000);
    await page.touchscreen.touchEnd();
    return done;
  };
  const until = (what, done) => actUntil(async () => {}, done, 5000).then((ok) => {
    check('by touch: ' + what, ok);
    return ok;
  });
  const first = [5, 12];
  const second = [7, 12];
  check('by touch: a long press paints on the first screen', await paint(first));
  // A coin, so that the play-test has a coin to take and does not end at once.
  const coinTool = await pagePoint(page, COIN_TOOL.x, COIN_TOOL.y);
  await page.touchscreen.tap(coinTool.x, coinTool.y);
  check('by touch: the coin chosen in the palette is painted', await paint(PAINTED[2]));
  await tapKey('Screen ▶');
  await until('"Screen ▶" shows the next screen', async () => !(await cellPainted(page, first)));
  check('by touch: a long press paints on the second screen', await paint(second));
  await tapKey('Undo');
  await until('"Undo" takes the painting back', async () => !(await cellPainted(page, second)));
  await tapKey('Redo');
  await until('"Redo" paints it again', () => cellPainted(page, second));
  await tapKey('◀ Screen');
  await until('"◀ Screen" shows the first screen again', () => cellPainted(page, first));
  await tapKey('Grid');
  await until('"Grid" hides the grid and the palette', async () => !(await paletteShown(page)));
  await tapButton(page, '#level-title');
  check('by touch: with the grid hidden the title\'s field takes no text (the editor shows no title)',
        await page.evaluate(() => document.activeElement.id !== 'level-title'));
  await tapKey('Grid');
  await until('"Grid" shows them again', () => paletteShown(page));
  // The title, typed on the phone's keyboard into the page's field: the game's field takes it
  // by its rules (it refuses "\\", which ends a title in the level list).
  await tapButton(page, '#level-title');
  check('by touch: a tap on the title\'s field gives it the keyboard',
        await page.evaluate(() => document.activeElement.id === 'level-title'));
  check('by touch: the title\'s field shows the level\'s title',
        (await page.$eval('#level-title', (element) => element.value)) === 'level' + (levels + 1));
  await sleep(300); // the game's own field takes the keyboard at its next frame
  await page.evaluate(() => document.getElementById('level-title').select());
  await page.keyboard.type('Am\\ Bachx');
  await page.keyboard.press('Backspace');
  check('by touch: the title\'s field shows what the game\'s field took', (await page.$eval('#level-title',
        (element) => element.value)) === 'Am Bach');
  await tapKey('Save'); // leaving the title's field takes the title, and saves
  const files = await waitFor(page, 'by touch: "Save" saves the level',
                              () => window.tromml.filesChanged >= 2 && window.tromml.filesKept === window.tromml.filesChanged, 10000);
  if (files) {
    check('by touch: "Save" saves the level into the browser\'s storage', true);
    const list = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/player/data/levels/levellist.txt')));
    check('by touch: the title typed into the page\'s field is the saved level\'s, by the field\'s rules',
          /desc\s*=\s*Am Bach\s*$/m.test(list), list.slice(-160));
  }
  await tapKey('Copy link');
  let link = null;
  if (await waitFor(page, 'by touch: "Copy link" copies the level\'s link', () => window.tromml.copied !== null, 5000)) {
    link = await page.evaluate(() => window.tromml.copied);
    check('by touch: "Copy link" gives the page\'s own link to the level', link.startsWith(probeUrl + '#level='), link);
  }
  await tapKey('Play-test');
  await until('"Play-test" plays the level', async () => !(await paletteShown(page)));
  await tapKey('Leave');
  await until('"Leave" ends the play-test back in the editor', () => paletteShown(page));
  await tapKey('Leave');
  const left = await waitFor(page, 'by touch: "Leave" leaves the saved level\'s editor',
                             () => !window.tromml.editing && window.tromml.playing, 10000);
  if (left && link) {
    check('by touch: "Leave" leaves the saved level\'s editor', true);
    await tapButton(page, '#make-level');
    if ((await waitFor(page, 'by touch: "Make a level" opens the editor again', () => window.tromml.editing, 10000)) &&
        (await actUntil(async () => {}, () => rowShown(page, newLevelRowY(levels + 1)), 10000))) {
      await page.type('#paste-code', link); // as the on-screen keyboard types it
      await tapKey('Open');
      check('by touch: the code pasted into the field opens its level', await actUntil(async () => {},
        async () => !(await rowShown(page, chooserRowY(0))) && (await cellPainted(page, first)), 10000));
    } else {
      check('by touch: "Make a level" opens the chooser again', false);
    }
  }
  await context.close();
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=1024,800'],
  });
  const consoleErrors = [];
  if (process.env.TROMML_PHONE_SHOT) {
    try {
      await takePhoneShot(browser, process.env.TROMML_PHONE_SHOT);
    } finally {
      await browser.close();
    }
    return;
  }
  try {
    await firstPictureInANewBrowser(browser, consoleErrors);
    const page = await newPage(browser.defaultBrowserContext(), consoleErrors);
    if (await checkDesktopPage(page)) {
      await checkPlayAgain(page);
      await checkMemoryOverGames(page);
      await checkInstallable(page);
    }
    await page.close();
    await checkNoProbe(browser, consoleErrors);
    await checkTouch(browser, consoleErrors);
    await checkOffline(browser, consoleErrors);
    check('no errors in the console', consoleErrors.length === 0, consoleErrors.join(' | '));

    // --- a page that cannot load its WebAssembly says so --------------------------------
    const brokenContext = await browser.createBrowserContext();
    const broken = await brokenContext.newPage();
    await broken.setRequestInterception(true);
    broken.on('request', (request) => (request.url().endsWith('.wasm') ? request.abort() : request.continue()));
    await broken.goto(url, { waitUntil: 'load' });
    const said = await waitFor(
      broken,
      'a page without its WebAssembly says so on the page',
      () => document.getElementById('message').classList.contains('error'),
      15000,
    );
    if (said) {
      check('a page without its WebAssembly says so on the page', true);
      console.log('NOTE it says: ' + (await broken.$eval('#message', (element) => element.textContent)).replace(/\n/g, ' '));
    }

    await sharedLevelChecks(browser);
    await checkRaces(browser).catch((error) => check('the race checks ran to their end', false, error.message));
    const errorsBefore = consoleErrors.length;
    await checkEditorKeepsLevels(consoleErrors);
    await checkTouchPaint(browser, consoleErrors);
    await checkTouchEditor(browser, consoleErrors);
    // Each of these in a browser context of its own: one that stops is a failure, and the
    // others still run.
    const made = fs.existsSync(path.join(workDir, 'made.name')) ? fs.readFileSync(path.join(workDir, 'made.name'), 'utf8') : null;
    for (const group of [checkStoreRefusals, checkTwoTabs, checkRefusals, checkStoreUnreadable, checkEarlierPagesLevels]) {
      if (group === checkEarlierPagesLevels && made === null) continue;
      await group(browser, consoleErrors, made).catch((error) => check(group.name + ' ran to its end', false, error.message));
    }
    const levelErrors = consoleErrors.slice(errorsBefore);
    check('no errors in the console while levels were made', levelErrors.length === 0, levelErrors.join(' | '));
  } finally {
    await browser.close();
    fs.writeFileSync(path.join(workDir, 'figures.txt'), figures.join('\n') + '\n');
  }
}

main().then(
  () => process.exit(failures === 0 ? 0 : 1),
  (error) => {
    console.log('FAIL the page check stopped: ' + (error.stack || error));
    process.exit(1);
  },
);
