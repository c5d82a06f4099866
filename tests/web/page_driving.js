// How the page's checks play the game in a page and read it through the page's probe
// (web/probe.js): waits for a state with a limit, the game's pointer clicked at a point of
// its frame, "F1 NEW GAME", a walk to the first coin, the end of a game and "Play again",
// and the editor's chooser, its painted cells and a level made and saved. page_test.js
// (chromium through puppeteer-core) and engines_test.js (three engines through drivers.js)
// both use it. A page here is what both give: evaluate, waitForFunction, click(selector),
// mouse.move/down/up and keyboard.down/up/press, as puppeteer's pages name them.
//
//   const driving = require('./page_driving.js')(check);
//
// check(what, ok, detail) is told of every failed wait and of what the level helpers check.
'use strict';

const fs = require('fs');
const path = require('path');
const game = require('./game_constants.js');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(file + ' is not a binary PPM');
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

// How many pixels of RGBA pixels differ from a PPM picture's.
function differingPixels(rgba, picture) {
  let differing = 0;
  for (let i = 0, j = 0; i < picture.width * picture.height; ++i, j += 3) {
    if (rgba[i * 4] !== picture.rgb[j] || rgba[i * 4 + 1] !== picture.rgb[j + 1] || rgba[i * 4 + 2] !== picture.rgb[j + 2]) {
      differing += 1;
    }
  }
  return differing;
}

const sameRgb = (rgba, picture) => differingPixels(rgba, picture) === 0;

// The frames the desktop shows for the shared level once its banner is gone (the coins take
// turns in pictures): shared-1.ppm, shared-2.ppm, … of the desktop's folder.
function sharedLevelPictures(folder) {
  const pictures = [];
  for (let i = 1; fs.existsSync(path.join(folder, 'shared-' + i + '.ppm')); ++i) {
    pictures.push(readPpm(path.join(folder, 'shared-' + i + '.ppm')));
  }
  return pictures;
}

// Calls act, then polls done (in node) every 50 ms, acting again every actEveryMs, until done
// answers true or limitMs has passed. True when done.
async function actUntil(act, done, limitMs, actEveryMs = 400) {
  const end = Date.now() + limitMs;
  while (Date.now() < end) {
    await act();
    const actAgain = Math.min(end, Date.now() + actEveryMs);
    while (Date.now() < actAgain) {
      if (await done()) return true;
      await sleep(50);
    }
  }
  return done();
}

// The game's menu button "F1 NEW GAME" (x 400..540, y 200..230 of the frame).
const NEW_GAME = { x: 451, y: 216 };
// A pixel of the level's black background, white on the main menu.
const LEVEL_PIXEL = { x: 780, y: 180 };

// The chooser lists the levels in rows 34 pixels apart from y 80, with "NEUES LEVEL" 10 pixels
// below the last; a row shows as a button's pixels, the room below it as black.
const chooserRowY = (row) => 80 + 34 * row + 15;
const newLevelRowY = (levels) => 80 + 34 * levels + 25;
// The cells the checks paint (ground, ground, a coin), well below the palette.
const PAINTED = [[5, 10], [6, 10], [8, 11]];

// The bytes of the typed array fn(...args) gives in the page, handed over as base64 (bytes
// as an array of numbers are slow to carry over WebDriver).
async function pageBytes(page, fn, ...args) {
  const inPage = new Function('...args', 'const data = (' + fn.toString() + ')(...args); let text = "";' +
    'for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));' +
    'return btoa(text);');
  return Buffer.from(await page.evaluate(inPage, ...args), 'base64');
}

// The canvas' pixels as RGBA, read from the 2D context SDL draws into.
function canvasPixels(page, x, y, width, height) {
  return pageBytes(page, (x, y, width, height) =>
    document.getElementById('canvas').getContext('2d').getImageData(x, y, width, height).data, x, y, width, height);
}

// Whether the page's picture becomes one of pictures within limitMs.
async function showsOneOf(page, pictures, limitMs) {
  for (const end = Date.now() + limitMs; Date.now() < end; ) {
    const shown = await page.evaluate(() => window.tromml && window.tromml.framesPresented > 0);
    if (shown) {
      const pixels = await canvasPixels(page, 0, 0, game.frame.width, game.frame.height);
      if (pictures.some((picture) => sameRgb(pixels, picture))) return true;
    }
    await sleep(200);
  }
  return false;
}

// Where an element of the page is, in the page's own pixels.
function boxOf(page, selector) {
  return page.evaluate((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  }, selector);
}

// Where a point of the frame is on the page.
async function pagePoint(page, frameX, frameY) {
  const box = await boxOf(page, '#canvas');
  return {
    x: box.x + ((frameX + 0.5) * box.width) / game.frame.width,
    y: box.y + ((frameY + 0.5) * box.height) / game.frame.height,
  };
}

function framesPresented(page) {
  return page.evaluate(() => window.tromml.framesPresented);
}

function levelShows(page) {
  return page.evaluate((at) => {
    const pixel = document.getElementById('canvas').getContext('2d').getImageData(at.x, at.y, 1, 1).data;
    return pixel[0] === 0 && pixel[1] === 0 && pixel[2] === 0;
  }, LEVEL_PIXEL);
}

async function rowShown(page, y) {
  const pixels = await canvasPixels(page, 330, y - 4, 360, 8);
  let lit = 0;
  for (let i = 0; i < pixels.length; i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
  return lit > pixels.length / 8;
}

// Whether the cell shows an object, judged by its top left quarter: the game's pointer, left
// at the middle of the cell it last edited, draws its cursor down and right from there.
async function cellPainted(page, [column, row]) {
  const pixels = await canvasPixels(page, column * 32 + 4, row * 32 + 4, 11, 11);
  let lit = 0;
  for (let i = 0; i < pixels.length; i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
  return lit > 12;
}

// A click of the game's pointer at (x, y) of the frame, again until done answers true. The
// game's pointer moves by relative motion: pull it from the bottom right to the top left,
// then move it onto the point and press; let go once the game has shown a frame with the
// button down.
async function clickFrameUntil(page, x, y, done) {
  const corner = await pagePoint(page, 0, 0);
  const farCorner = await pagePoint(page, 1023, 767);
  const at = await pagePoint(page, x, y);
  return actUntil(
    async () => {
      await page.mouse.move(farCorner.x, farCorner.y);
      await page.mouse.move(corner.x, corner.y, { steps: 2 });
      await page.mouse.move(at.x, at.y, { steps: 4 });
      const frames = await framesPresented(page);
      await page.mouse.down();
      await page.waitForFunction((frames) => window.tromml.framesPresented >= frames + 2, { timeout: 5000, polling: 10 },
                                 frames).catch(() => {});
      await page.mouse.up();
    },
    done,
    10000,
    1000,
  );
}

// Clicks "F1 NEW GAME" with the mouse until a level shows.
const clickNewGame = (page) => clickFrameUntil(page, NEW_GAME.x, NEW_GAME.y, () => levelShows(page));

// Steers with steer (again and again: keys are not taken in the level's start pause) until
// the heads-up display's coin count changes, that is, Tromml walked to the first coin.
async function walkToFirstCoin(page, steer) {
  const hudBefore = await canvasPixels(page, 0, 0, 320, 60);
  return actUntil(steer, async () => !hudBefore.equals(await canvasPixels(page, 0, 0, 320, 60)), 15000);
}

// The page's own buttons: the game holds the pointer once the picture was clicked (as a
// player frees it from the browser), so it is let go first.
async function clickPageButton(page, selector) {
  await page.evaluate(() => document.exitPointerLock());
  await page.click(selector);
}

// How many levels the game's own level list names.
const gameLevelCount = (page) =>
  page.evaluate(() => (new TextDecoder().decode(FS.readFile('/game/data/levels/levellist.txt')).match(/^map\s*=/gm) || []).length);

const levelFiles = (page) => page.evaluate(() => FS.readdir('/player/data/levels').filter((name) => !name.startsWith('.')));

module.exports = function pageDriving(check) {
  async function waitFor(page, what, predicate, timeoutMs, ...args) {
    try {
      await page.waitForFunction(predicate, { timeout: timeoutMs, polling: 20 }, ...args);
      return true;
    } catch (error) {
      check(what, false, 'not within ' + timeoutMs + ' ms');
      return false;
    }
  }

  // True once the page's game has shown its first frame (the menu).
  function menuShows(page, what) {
    return waitFor(page, what, () => window.tromml && window.tromml.firstFrameMs !== null, 30000);
  }

  // Waits until a game is being played and has shown a frame since: it runs. A game shows a
  // frame only when its picture changed, so the pointer is moved over the picture meanwhile
  // (the game draws it) for a game that would otherwise stand still.
  async function gameRuns(page, what) {
    const before = await framesPresented(page);
    const box = await boxOf(page, '#canvas');
    let moves = 0;
    const ran = await actUntil(
      async () => {
        moves += 1;
        await page.mouse.move(box.x + box.width / 2 + (moves % 2) * 20, box.y + (box.height * 3) / 4, { steps: 3 });
      },
      () => page.evaluate((before) => window.tromml.playing && window.tromml.framesPresented > before, before),
      15000,
    );
    if (!ran) check(what, false, 'not within 15000 ms');
    return ran;
  }

  async function endGameWithEscape(page) {
    await page.keyboard.press('Escape');
    return waitFor(page, 'Escape ends the game', () => window.tromml.gameEnded !== null, 10000);
  }

  async function playAgain(page) {
    await page.click('#play-again');
    return gameRuns(page, '"Play again" starts the game again');
  }

  // "Make a level": the editor starts and its chooser shows the levels and "NEUES LEVEL".
  async function openChooser(page, levels) {
    const before = await framesPresented(page);
    await clickPageButton(page, '#make-level');
    return (
      (await waitFor(page, 'the chooser shows',
                     (before) => window.tromml.editing && window.tromml.framesPresented > before, 10000, before)) &&
      actUntil(async () => {}, () => rowShown(page, newLevelRowY(levels)), 10000)
    );
  }

  // A new level made in the editor: the cells painted by clicks (the first two ground, the
  // third a coin), saved with Ctrl+S into the browser's storage. "NEUES LEVEL" is the
  // chooser's last row, below the game's levels and any the player made. The names of the
  // player's files after the save, or null when it did not get that far. beforeSave runs
  // between the painting and Ctrl+S.
  async function makeAndSaveLevel(page, levels, cells = PAINTED, beforeSave = async () => {}) {
    check('"Make a level" opens the editor\'s chooser with the game\'s levels and "NEUES LEVEL"', await openChooser(page, levels));
    let rows = 0;
    while (rows < 20 && (await rowShown(page, chooserRowY(rows)))) rows += 1;
    check('a new level opens',
          await clickFrameUntil(page, 512, newLevelRowY(Math.max(rows - 1, levels)), async () => !(await rowShown(page, chooserRowY(0)))));
    for (const [index, cell] of cells.entries()) {
      if (index === 2) await page.keyboard.press('2'); // the coin
      await clickFrameUntil(page, cell[0] * 32 + 16, cell[1] * 32 + 16, () => cellPainted(page, cell));
    }
    const painted = [];
    for (const cell of cells) painted.push(await cellPainted(page, cell));
    check('clicks in the editor place ground and a coin', painted.every(Boolean), JSON.stringify(painted));
    const changedBefore = await page.evaluate(() => window.tromml.filesChanged);
    await beforeSave();
    await page.keyboard.down('Control');
    await page.keyboard.press('s');
    await page.keyboard.up('Control');
    const kept = await waitFor(page, 'Ctrl+S saves the level into the browser\'s storage',
                               (before) => window.tromml.filesChanged >= before + 2 &&
                                 window.tromml.filesKept === window.tromml.filesChanged, 10000, changedBefore);
    return kept ? levelFiles(page) : null;
  }

  // The level made: listed in the chooser below the game's own (at row `row`, the game's
  // levels first), and opened again with what was painted.
  async function checkLevelListed(page, levels, when, row = levels) {
    if (!(await openChooser(page, row + 1))) {
      check(when + ', the editor\'s chooser lists the level made', false, 'no row for it');
      return;
    }
    check(when + ', the editor\'s chooser lists the level made',
          await actUntil(async () => {}, () => rowShown(page, chooserRowY(row)), 5000));
    const opened = await clickFrameUntil(page, 512, chooserRowY(row), () => cellPainted(page, PAINTED[0]));
    const painted = [];
    for (const cell of PAINTED) painted.push(await cellPainted(page, cell));
    check(when + ', the level made opens with what was painted', opened && painted.every(Boolean), JSON.stringify(painted));
    await leaveEditor(page);
  }

  // Escape in the editor: it ends, and a game starts at the main menu.
  async function leaveEditor(page) {
    await page.keyboard.press('Escape');
    return waitFor(page, 'leaving the editor starts a game', () => !window.tromml.editing && window.tromml.playing, 10000);
  }

  return {
    sleep, readPpm, differingPixels, sameRgb, sharedLevelPictures, showsOneOf, actUntil, pageBytes, NEW_GAME,
    LEVEL_PIXEL, chooserRowY, newLevelRowY, PAINTED, canvasPixels, boxOf, pagePoint, framesPresented, levelShows,
    rowShown, cellPainted, clickFrameUntil, clickNewGame, walkToFirstCoin, clickPageButton, gameLevelCount, levelFiles,
    waitFor, menuShows, gameRuns, endGameWithEscape, playAgain, openChooser, makeAndSaveLevel, checkLevelListed,
    leaveEditor,
  };
};
