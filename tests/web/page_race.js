// The page's races, in chromium, for page_test.js: a challenge made on the desktop raced in
// the page (its link opened), the page's frames taken while Tromml stands and the ghost runs,
// as race-page-N.ppm (N the frame's number, counted from the game's first as the probe counts
// them; race-page-frames.txt lists them, one a line), the game's recording as race-page.rec and the count of
// its frames as race-page-presented.txt, which run_web_test.sh replays on the desktop
// (web_race_frames) and compares frame for frame; the race raced again ("Play again") and won,
// its link shown with a button that copies it, written as race-page.link for the desktop's
// --play; the best run the win kept in the browser's storage, there again after a reload; and
// a forged challenge refused with the desktop's reason and its level played alone, as the
// desktop shows it.
//
// WORK_DIR holds race.code (the challenge), forged.code and forged.reason (a run for another
// level, and why the desktop refuses it) and shared-N.ppm (the desktop's frames of that level
// played alone).
'use strict';

const fs = require('fs');
const path = require('path');
const game = require('./game_constants.js');

// How long the ghost is watched: the start pause and the ghost's whole run.
const WATCH_MS = 9000;
const SAMPLE_EVERY_MS = 400;
const KEY_RIGHT = game.key.D;

function writePpm(file, rgba) {
  const { width, height } = game.frame;
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`, 'latin1'), rgb]));
}

module.exports = function pageRace(check, driving, workDir, probeUrl) {
  const { sleep, pageBytes, waitFor, sharedLevelPictures, showsOneOf, clickPageButton } = driving;

  // The frame shown now and its number, read at once (the game runs between the page's turns).
  async function frameNow(page) {
    const taken = await page.evaluate(() => {
      const data = document.getElementById('canvas').getContext('2d').getImageData(0, 0, trommlGame.frame.width, trommlGame.frame.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return { number: window.tromml.framesPresented, pixels: btoa(text) };
    });
    return { number: taken.number, pixels: Buffer.from(taken.pixels, 'base64') };
  }

  // Tromml stands while the ghost runs; the frames taken and the game's recording are written.
  async function watchTheGhost(page) {
    const numbers = [];
    for (const end = Date.now() + WATCH_MS; Date.now() < end; await sleep(SAMPLE_EVERY_MS)) {
      const frame = await frameNow(page);
      if (numbers.includes(frame.number)) continue;
      numbers.push(frame.number);
      writePpm(path.join(workDir, 'race-page-' + frame.number + '.ppm'), frame.pixels);
    }
    fs.writeFileSync(path.join(workDir, 'race-page-frames.txt'), numbers.join('\n') + '\n');
    await page.keyboard.press('Escape');
    if (!(await waitFor(page, 'Escape ends the race', () => window.tromml.gameEnded !== null, 10000))) return false;
    const ended = await page.evaluate(() => ({ recording: window.tromml.gameEnded.recording,
                                               presented: window.tromml.framesPresented }));
    check('the race in the page is recorded', ended.recording !== '');
    if (ended.recording === '') return false;
    fs.writeFileSync(path.join(workDir, 'race-page.rec'), await pageBytes(page, (file) => FS.readFile(file), ended.recording));
    fs.writeFileSync(path.join(workDir, 'race-page-presented.txt'), ended.presented + '\n');
    return true;
  }

  // "Play again" races again; one turn right wins. The link is shown and copied by its button.
  async function winTheRace(page) {
    await clickPageButton(page, '#play-again');
    if (!(await waitFor(page, '"Play again" races again', () => window.tromml.playing, 10000))) return null;
    let won = false;
    for (const end = Date.now() + 30000; !won && Date.now() < end; await sleep(500)) {
      await page.evaluate((key) => Module._tromml_press_key(key), KEY_RIGHT);
      won = await page.evaluate(() => window.tromml.raceWon !== null);
    }
    check('one turn right wins the race in the page', won);
    if (!won) return null;
    const shown = await page.evaluate(() => ({
      won: window.tromml.raceWon,
      boxShown: !document.getElementById('race-won').hidden,
      field: document.getElementById('race-link').value,
      button: document.getElementById('race-copy').textContent,
      text: document.getElementById('race-won-text').textContent,
    }));
    check('the won race shows its link to copy by hand and a button "Copy the race link"',
          shown.boxShown && shown.field === shown.won.link && shown.button === 'Copy the race link' &&
          /#level=[A-Za-z0-9_-]+$/.test(shown.field), JSON.stringify(shown));
    check('the won race says the player\'s time against the ghost\'s',
          shown.text.includes(shown.won.ownTime.replace(',', '.') + ' s') && shown.won.rivalTime !== '', shown.text);
    await clickPageButton(page, '#race-copy');
    const copied = await waitFor(page, 'the button copies the race\'s link', () => window.tromml.raceLinkCopied !== null,
                                 5000) && (await page.evaluate(() => window.tromml.raceLinkCopied));
    const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch((error) => 'refused: ' + error.message));
    check('"Copy the race link" puts the link into the clipboard', copied === true && clipboard === shown.won.link,
          copied + ' ' + clipboard);
    fs.writeFileSync(path.join(workDir, 'race-page.link'), shown.won.link + '\n');
    return shown.won.link;
  }

  // The best run the win kept is in the browser's storage, and in the player's folder again
  // after a reload.
  async function checkBestRunKept(page) {
    const storedRun = () => page.evaluate(async () => {
      const file = (await window.trommlStore.readAll()).get('best_runs.txt');
      return file ? Array.from(file.bytes) : null;
    });
    let stored = null;
    for (const end = Date.now() + 10000; stored === null && Date.now() < end; await sleep(200)) stored = await storedRun();
    check('the won race\'s best run is kept in the browser\'s storage as best_runs.txt',
          stored !== null && stored.length > 0 && stored.filter((byte) => byte === 10).length === 1);
    if (stored === null) return;
    await page.reload({ waitUntil: 'load' });
    if (!(await waitFor(page, 'the page comes back after a reload', () => window.tromml && window.tromml.running, 30000))) return;
    const folder = await page.evaluate(() =>
      (FS.analyzePath('/player/best_runs.txt').exists ? Array.from(FS.readFile('/player/best_runs.txt')) : null));
    check('after a reload the best run is in the player\'s folder again', JSON.stringify(folder) === JSON.stringify(stored));
  }

  // A run for another level: refused with the desktop's reason, and the level played alone,
  // its frames those of the desktop's level played alone (no ghost, no race clock).
  async function checkForgedChallenge(context) {
    const forged = fs.readFileSync(path.join(workDir, 'forged.code'), 'utf8').trim();
    const reason = fs.readFileSync(path.join(workDir, 'forged.reason'), 'utf8').trim();
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    await page.goto(probeUrl + '#level=' + forged, { waitUntil: 'load' });
    if (await waitFor(page, 'a forged challenge is refused', () => window.tromml && window.tromml.raceRefused !== null, 30000)) {
      const said = await page.evaluate(() => ({ reason: window.tromml.raceRefused,
                                                note: document.getElementById('page-note-text').textContent }));
      check('a forged challenge is refused with the desktop\'s reason, in the page\'s note',
            said.reason === reason && said.note.includes(reason) && /played alone/.test(said.note), JSON.stringify(said));
    }
    check('the forged challenge\'s level is played alone, as the desktop shows it',
          await showsOneOf(page, sharedLevelPictures(workDir), 30000));
    await page.close();
  }

  return async function checkRaces(browser) {
    const code = fs.readFileSync(path.join(workDir, 'race.code'), 'utf8').trim();
    const context = await browser.createBrowserContext();
    try {
      await context.overridePermissions(new URL(probeUrl).origin,
                                        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const page = await context.newPage();
      await page.setViewport({ width: 1024, height: 800 });
      await page.goto(probeUrl + '#level=' + code, { waitUntil: 'load' });
      if (!(await waitFor(page, 'the challenge\'s race starts in the page', () => window.tromml && window.tromml.framesPresented > 0,
                          30000))) {
        return;
      }
      check('the challenge made on the desktop is not refused in the page',
            (await page.evaluate(() => window.tromml.raceRefused)) === null);
      const noBestRun = await page.evaluate(() => !FS.analyzePath('/player/best_runs.txt').exists);
      if (!(await watchTheGhost(page))) return;
      if ((await winTheRace(page)) === null) return;
      check('no best run was kept before the race was won', noBestRun);
      await checkBestRunKept(page);
      await page.close();
      await checkForgedChallenge(context);
    } finally {
      await context.close();
    }
  };
};
