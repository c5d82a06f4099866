// The game's web page in Debian's chromium, headless, driven through puppeteer-core:
// the first menu frame against the desktop's first, the picture fitted to the window, a click on
// "F1 NEW GAME", a walk to the first coin with the heads-up display's count changing and a
// sound started, a desktop recording replayed in the page to the desktop's end state, bad
// recordings refused with the page running on, Escape ending the game and its recording
// taken from the page, and a page that cannot load its WebAssembly saying so.
//
//   node page_test.js URL MODULES_DIR WORK_DIR
//
// WORK_DIR holds desktop.rec, desktop-end.txt and menu.ppm (made by the desktop) and gets
// page.rec, page-replay.txt and figures.txt. Prints one line a check; exit code 1 when any failed.
'use strict';

const fs = require('fs');
const path = require('path');

const [url, modulesDir, workDir] = process.argv.slice(2);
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
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(file + ' is not a binary PPM');
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

// The canvas' pixels as RGBA, read from the 2D context SDL draws into.
async function canvasPixels(page, x, y, width, height) {
  return Buffer.from(
    await page.evaluate(
      (x, y, width, height) => {
        const context = document.getElementById('canvas').getContext('2d');
        return Array.from(context.getImageData(x, y, width, height).data);
      },
      x,
      y,
      width,
      height,
    ),
  );
}

async function waitFor(page, what, predicate, timeoutMs, ...args) {
  try {
    await page.waitForFunction(predicate, { timeout: timeoutMs, polling: 20 }, ...args);
    return true;
  } catch (error) {
    check(what, false, 'not within ' + timeoutMs + ' ms');
    return false;
  }
}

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

function sameRgb(rgba, picture) {
  for (let i = 0, j = 0; i < picture.width * picture.height; ++i, j += 3) {
    if (rgba[i * 4] !== picture.rgb[j] || rgba[i * 4 + 1] !== picture.rgb[j + 1] || rgba[i * 4 + 2] !== picture.rgb[j + 2]) {
      return false;
    }
  }
  return true;
}

// A link made by --share opens the page on the level's first screen, pixel for pixel as the
// desktop's --play shows it once the banner is gone (any of the pictures the coins take
// turns in), and plays it; a damaged link says why on the page and the menu comes up.
async function sharedLevelChecks(browser) {
  const code = fs.readFileSync(path.join(workDir, 'shared.code'), 'utf8').trim();
  const pictures = [];
  for (let i = 1; fs.existsSync(path.join(workDir, 'shared-' + i + '.ppm')); ++i) {
    pictures.push(readPpm(path.join(workDir, 'shared-' + i + '.ppm')));
  }
  check('the desktop shows the shared level', code.length > 0 && pictures.length > 0, code);

  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(url + '#level=' + code, { waitUntil: 'load' });
  let same = false;
  for (const end = Date.now() + 30000; !same && Date.now() < end; ) {
    const shown = await page.evaluate(() => window.tromml && window.tromml.framesPresented > 0);
    if (shown) {
      const pixels = await canvasPixels(page, 0, 0, 1024, 768);
      same = pictures.some((picture) => sameRgb(pixels, picture));
    }
    if (!same) await sleep(200);
  }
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

  const damaged = await browser.newPage();
  await damaged.setViewport({ width: 1024, height: 800 });
  await damaged.goto(url + '#level=' + code.slice(0, -3), { waitUntil: 'load' });
  if (await waitFor(damaged, 'a damaged link is refused', () => window.tromml.sharedLevelRefused !== null, 30000)) {
    const note = await damaged.$eval('#shared-note', (element) => (element.hidden ? '' : element.textContent));
    check('a damaged link says why on the page', /damaged/.test(note), note);
  }
  if (await waitFor(damaged, 'the menu shows after a damaged link', () => window.tromml.firstFrame !== null, 30000)) {
    const first = Buffer.from(await damaged.evaluate(() => Array.from(window.tromml.firstFrame)));
    check('after a damaged link the normal game shows its menu', sameRgb(first, readPpm(path.join(workDir, 'menu.ppm'))));
  }
  await damaged.close();
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=1024,800'],
  });
  try {
    const page = await browser.newPage();
    const consoleErrors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    page.on('dialog', (dialog) => {
      consoleErrors.push('dialog: ' + dialog.message());
      dialog.accept();
    });
    await page.setViewport({ width: 1024, height: 800 });

    // --- the first picture of the menu --------------------------------------------------
    await page.goto(url, { waitUntil: 'load' });
    check('the page title is "Tromml 1.0"', (await page.title()) === 'Tromml 1.0', await page.title());
    if (!(await waitFor(page, 'the menu shows', () => window.tromml && window.tromml.firstFrameMs !== null, 30000))) {
      return;
    }
    const firstFrameMs = await page.evaluate(() => window.tromml.firstFrameMs);
    figure('first menu frame ' + firstFrameMs.toFixed(0) + ' ms after the page was opened');

    const menu = readPpm(path.join(workDir, 'menu.ppm'));
    // The first frame as the page showed it (later frames of the menu are cleared white).
    const shown = Buffer.from(await page.evaluate(() => Array.from(window.tromml.firstFrame)));
    let differing = 0;
    for (let i = 0, j = 0; i < menu.width * menu.height; ++i, j += 3) {
      if (shown[i * 4] !== menu.rgb[j] || shown[i * 4 + 1] !== menu.rgb[j + 1] || shown[i * 4 + 2] !== menu.rgb[j + 2]) {
        differing += 1;
      }
    }
    check('the menu\'s pixels are the desktop\'s', differing === 0, differing + ' pixels differ');

    // --- the picture fills the window, aspect kept, pixels sharp -------------------------
    const fitAt = async (width, height) => {
      await page.setViewport({ width: width, height: height });
      await sleep(100);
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
    check('the window of the frame\'s size shows it 1:1', native.width === 1024 && native.height === 768, JSON.stringify(native));

    // --- "F1 NEW GAME" ------------------------------------------------------------------
    // The game's pointer starts at the top left and moves by relative motion: pull it there,
    // then move it onto the button (x 400..540, y 200..230) and click.
    const box = await (await page.$('#canvas')).boundingBox();
    await page.mouse.move(box.x + 600, box.y + 600);
    await sleep(50);
    await page.mouse.move(box.x + 1, box.y + 1);
    await sleep(50);
    await page.mouse.move(box.x + 451, box.y + 216);
    await sleep(100);
    await page.mouse.down();
    await sleep(60);
    await page.mouse.up();
    const inGame = await waitFor(
      page,
      'a click on "F1 NEW GAME" starts a level',
      () => {
        const pixel = document.getElementById('canvas').getContext('2d').getImageData(780, 180, 1, 1).data;
        return pixel[0] === 0 && pixel[1] === 0 && pixel[2] === 0;
      },
      10000,
    );
    if (inGame) check('a click on "F1 NEW GAME" starts a level', true);

    // --- a walk to the first coin -------------------------------------------------------
    await sleep(2800); // the level's start pause, in which keys are not taken
    const hudBefore = await canvasPixels(page, 0, 0, 320, 60);
    const soundsBefore = await page.evaluate(() => window.tromml.soundsStarted);
    const audibleBefore = await page.evaluate(() => window.tromml.audibleBuffers);
    await page.keyboard.down('d');
    let hudChanged = false;
    for (let i = 0; i < 60 && !hudChanged; ++i) {
      await sleep(50);
      hudChanged = !hudBefore.equals(await canvasPixels(page, 0, 0, 320, 60));
    }
    await page.keyboard.up('d');
    check('walking right to the first coin changes the coin count shown', hudChanged);
    const sounds = await page.evaluate(() => window.tromml.soundsStarted);
    check('taking the coin starts a sound', sounds > soundsBefore, sounds + ' sounds started');
    await sleep(500);
    const audio = await page.evaluate(() => ({
      buffers: window.tromml.audibleBuffers,
      state: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
    }));
    if (audio.state === 'running') {
      check('the page plays the sound', audio.buffers > audibleBefore, audio.buffers + ' audible buffers');
    } else {
      console.log('NOTE the audio context is ' + audio.state + '; audible buffers not counted');
    }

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
      'truncated.rec': [good.subarray(0, Math.floor(good.length / 2)), /stopped early|record/],
      'other-version.rec': [Buffer.concat([good.subarray(0, 8), Buffer.from([99, 0]), good.subarray(10)]), /version/],
      'not-a-recording.rec': [Buffer.from('this is no recording at all\n'), /./],
      'empty.rec': [Buffer.alloc(0), /./],
    };
    for (const [name, [bytes, reason]] of Object.entries(badFiles)) {
      fs.writeFileSync(path.join(workDir, name), bytes);
      const framesBefore = await page.evaluate(() => window.tromml.framesPresented);
      const result = await replayFile(page, path.join(workDir, name));
      check(name + ' is refused with its reason shown', result.isError && reason.test(result.shown), result.shown);
      await page.keyboard.press('a');
      await sleep(300);
      const framesAfter = await page.evaluate(() => window.tromml.framesPresented);
      check('the game runs on after ' + name, framesAfter > framesBefore, framesBefore + ' -> ' + framesAfter);
    }
    const huge = path.join(workDir, 'huge.rec');
    fs.closeSync(fs.openSync(huge, 'w'));
    fs.truncateSync(huge, 257 * 1024 * 1024);
    const hugeResult = await replayFile(page, huge);
    check('a recording of 257 MiB is refused from its size', hugeResult.isError && /more than/.test(hugeResult.shown),
          hugeResult.shown);
    fs.unlinkSync(huge);

    // --- Escape ends the game; its recording is taken from the page ----------------------
    await page.keyboard.press('Escape');
    if (await waitFor(page, 'Escape ends the game', () => window.tromml.gameEnded !== null, 10000)) {
      const ended = await page.evaluate(() => window.tromml.gameEnded);
      check('Escape ends the game with exit code 0', ended.exitCode === 0, JSON.stringify(ended));
      const saveable = await page.evaluate(() => !document.getElementById('save-recording').disabled);
      check('the game\'s recording can be saved', saveable && ended.recording !== '',
            (await page.evaluate(() => window.tromml.stderr)).join(' | '));
    }
    if (await page.evaluate(() => window.tromml.gameEnded && window.tromml.gameEnded.recording !== '')) {
      const bytes = await page.evaluate(() => Array.from(FS.readFile(window.tromml.gameEnded.recording)));
      fs.writeFileSync(path.join(workDir, 'page.rec'), Buffer.from(bytes));
      const own = await replayFile(page, path.join(workDir, 'page.rec'));
      check('the page replays its own recording', own.replay && own.replay.exitCode === 0, own.shown);
      fs.writeFileSync(path.join(workDir, 'page-replay.txt'), own.replay ? own.replay.summary : '');
    }
    check('no errors in the console', consoleErrors.length === 0, consoleErrors.join(' | '));

    // --- a page that cannot load its WebAssembly says so --------------------------------
    const broken = await browser.newPage();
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
