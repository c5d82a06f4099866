// The page's journeys in three browser engines (drivers.js): chromium, Firefox ESR and
// WebKitGTK, each journey as a player takes it, played and read through the page's probe
// (web/probe.js) with page_driving.js: the first menu frame, a game to the first coin, "Play
// again", a level made in the editor kept over a reload and over a browser restart, the
// page offline after one visit, a shared link, two tabs each saving a level, and no error
// shown over the picture in any of them. Each journey gets a web server of its own for a copy
// of the page on 127.0.0.1 (an origin of its own: storage, service worker and caches start
// empty) and a limit on its time; each browser is ended at the end.
//
//   node engines_test.js SITE_DIR MODULES_DIR WORK_DIR [ENGINE...]
//
// SITE_DIR is the page; WORK_DIR holds what the desktop made (menu.ppm, shared.code,
// shared-N.ppm) and gets the browsers' profiles. ENGINE is chromium, firefox or webkit (all
// three when none is named). Prints one line a journey and engine, PASS, FAIL or SKIP with
// why, and each engine's time; exit code 1 when any journey failed.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { ENGINES, startEngine } = require('./drivers.js');

const [siteDir, modulesDir, workDir] = process.argv.slice(2, 5).map((folder) => path.resolve(folder));
const named = process.argv.slice(5);
const engines = named.length > 0 ? named : ENGINES;
const JOURNEY_LIMIT_MS = 240000;

// The checks of the journey being taken; page_driving.js reports into them.
let journeyChecks = [];
function check(what, ok, detail) {
  if (!ok) journeyChecks.push(what + (detail === undefined ? '' : ': ' + detail));
}
const {
  readPpm, differingPixels, sharedLevelPictures, showsOneOf, pageBytes, PAINTED, clickNewGame,
  walkToFirstCoin, gameLevelCount, levelFiles, waitFor, menuShows, endGameWithEscape, playAgain, makeAndSaveLevel,
  checkLevelListed, leaveEditor,
} = require('./page_driving.js')(check);

// --- a web server of a journey's own ------------------------------------------------------
// Python's, as run_web_test.sh's, on a port the system picks and no journey had before (a
// port is an origin, with its storage); stop() ends it (the page is then offline) and waits
// until it has gone.
const portsServed = new Set();
async function serve() {
  for (let attempt = 0; attempt < 20; ++attempt) {
    const server = await startServer();
    if (!portsServed.has(server.port)) {
      portsServed.add(server.port);
      return server;
    }
    await server.stop();
  }
  throw new Error('no port of its own for the web server');
}

async function startServer() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', siteDir, '0'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    const limit = setTimeout(() => reject(new Error('the web server did not start')), 10000);
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/port (\d+)/);
      if (found) {
        clearTimeout(limit);
        resolve(Number(found[1]));
      }
    });
    server.on('exit', () => reject(new Error('the web server ended at once')));
  });
  server.stdout.resume();
  const url = 'http://127.0.0.1:' + port + '/index.html';
  return {
    port,
    url,
    probeUrl: url + '?probe',
    async stop() {
      if (server.exitCode !== null || server.signalCode !== null) return;
      const gone = new Promise((done) => server.once('exit', done));
      server.kill('SIGKILL');
      await gone;
    },
  };
}

// --- what a journey looks at ----------------------------------------------------------------
// The texts of the page's error boxes that show over the picture or in the note strip
// beside it.
function errorsOverPicture(page) {
  return page.evaluate(() => {
    const shown = [];
    for (const id of ['message', 'replay', 'shared-note', 'page-note']) {
      const element = document.getElementById(id);
      if (element && !element.hidden && element.classList.contains('error')) shown.push(element.textContent.trim());
    }
    return shown;
  });
}

const firstFrame = (page) => pageBytes(page, () => window.tromml.firstFrame);
const fileBytes = (page, name) => pageBytes(page, (name) => FS.readFile('/player/data/levels/' + name), name);

const playerList = (page) =>
  page.evaluate(() => new TextDecoder().decode(FS.readFile('/player/data/levels/levellist.txt')));

// A level made and saved in page: its file's name and bytes, or null.
async function saveNewLevel(page, levels, known, cells = PAINTED) {
  const files = await makeAndSaveLevel(page, levels, cells);
  if (files === null) return null;
  const made = files.filter((name) => name.endsWith('.lvl') && !known.includes(name));
  check('the save adds a level file of its own', made.length === 1, 'files after the save: ' + files.join(' '));
  if (made.length !== 1) return null;
  return { name: made[0], bytes: await fileBytes(page, made[0]) };
}

const desktopMenu = readPpm(path.join(workDir, 'menu.ppm'));
let chromiumMenu = null;

// --- the journeys -------------------------------------------------------------------------
// run(t): t.engine is the engine's browser, t.open(url) a page in it (closed after the
// journey, its errors over the picture noted), t.serve() the journey's web server, and
// t.startEngine(profile) a browser of the same engine on a profile of the journey's.
// cannot names the engines where the journey cannot run, and why.
const JOURNEYS = [
  {
    name: 'the menu: the first frame is the desktop\'s and chromium\'s, pixel for pixel',
    async run(t) {
      const page = await t.open((await t.serve()).probeUrl);
      if (!(await menuShows(page, 'the menu shows'))) return;
      const shown = await firstFrame(page);
      const differing = differingPixels(shown, desktopMenu);
      check('the first frame is the desktop\'s menu', differing === 0, differing + ' of 786432 pixels differ');
      if (t.engine.name === 'chromium') {
        chromiumMenu = shown;
      } else if (chromiumMenu !== null) {
        let apart = 0;
        for (let i = 0; i < shown.length; i += 4) {
          if (shown[i] !== chromiumMenu[i] || shown[i + 1] !== chromiumMenu[i + 1] || shown[i + 2] !== chromiumMenu[i + 2]) apart += 1;
        }
        check('the first frame is chromium\'s', apart === 0 && shown.length === chromiumMenu.length,
              apart + ' of 786432 pixels differ');
      }
    },
  },
  {
    name: 'a game: a click on "F1 NEW GAME", a walk to the first coin, the count changes',
    async run(t) {
      const page = await t.open((await t.serve()).probeUrl);
      if (!(await menuShows(page, 'the menu shows'))) return;
      check('a click on "F1 NEW GAME" starts a level', await clickNewGame(page));
      await page.keyboard.down('d');
      check('walking right to the first coin changes the coin count shown', await walkToFirstCoin(page, async () => {}));
      await page.keyboard.up('d');
    },
  },
  {
    name: 'play again: Escape ends the game, "Play again" starts the next, which starts a level',
    async run(t) {
      const page = await t.open((await t.serve()).probeUrl);
      if (!(await menuShows(page, 'the menu shows')) || !(await clickNewGame(page))) {
        check('a click on "F1 NEW GAME" starts a level', false);
        return;
      }
      if (!(await endGameWithEscape(page))) return;
      const ended = await page.evaluate(() => window.tromml.gameEnded);
      check('Escape ends the game with exit code 0 and its recording', ended.exitCode === 0 && ended.recording !== '',
            JSON.stringify(ended));
      if (!(await playAgain(page))) return;
      const games = await page.evaluate(() => window.tromml.gamesStarted);
      check('"Play again" starts game 2 in the same page', games === 2, games + ' games started');
      check('game 2: a click on "F1 NEW GAME" starts a level', await clickNewGame(page));
    },
  },
  {
    name: 'the editor: a level saved is there after each of three reloads, listed and as painted',
    async run(t) {
      const page = await t.open((await t.serve()).probeUrl);
      if (!(await menuShows(page, 'the menu shows'))) return;
      const levels = await gameLevelCount(page);
      const made = await saveNewLevel(page, levels, []);
      if (made === null) return;
      await leaveEditor(page);
      // The order in which the page's scripts, the game's memory and the storage are ready
      // differs from one load to the next: each reload is a try of its own.
      for (let reload = 1; reload <= 3; ++reload) {
        const when = 'after reload ' + reload;
        await page.reload();
        if (!(await menuShows(page, when + ', the page comes back'))) return;
        const files = await levelFiles(page);
        check(when + ' the level made is there', files.includes(made.name), files.join(' '));
        if (files.includes(made.name)) {
          check(when + ' the level made has the bytes saved', made.bytes.equals(await fileBytes(page, made.name)));
        }
      }
      await checkLevelListed(page, levels, 'after the reloads');
    },
  },
  {
    name: 'the editor: a level saved is there after the browser restarted, listed and as painted',
    cannot: {
      webkit: 'MiniBrowser under WebKitWebDriver keeps the data of every site in memory only (an automation session ' +
              'is ephemeral), so a restarted browser starts with none',
    },
    async run(t) {
      const server = await t.serve();
      const profile = t.profile('restart');
      let engine = await t.startEngine(profile);
      let made = null;
      let levels = 0;
      try {
        const page = await t.open(server.probeUrl, engine);
        if (!(await menuShows(page, 'the menu shows'))) return;
        levels = await gameLevelCount(page);
        made = await saveNewLevel(page, levels, []);
        if (made === null) return;
        await leaveEditor(page);
        await t.noteErrors(page);
      } finally {
        await engine.close();
      }
      engine = await t.startEngine(profile);
      try {
        const page = await t.open(server.probeUrl, engine);
        if (!(await menuShows(page, 'the menu shows in the browser started again'))) return;
        const files = await levelFiles(page);
        check('after the browser restarted the level made is there', files.includes(made.name), files.join(' '));
        if (files.includes(made.name)) {
          check('after the browser restarted the level made has the bytes saved',
                made.bytes.equals(await fileBytes(page, made.name)));
        }
        await checkLevelListed(page, levels, 'after the browser restarted');
        await t.noteErrors(page);
      } finally {
        await engine.close();
      }
    },
  },
  {
    name: 'offline: after one visit the page starts and plays with its server gone',
    async run(t) {
      const server = await t.serve();
      const page = await t.open(server.probeUrl);
      if (!(await menuShows(page, 'the menu shows'))) return;
      const kept = await waitFor(page, 'the service worker keeps the page', async () => {
        const registration = await navigator.serviceWorker.ready;
        return registration.active !== null && navigator.serviceWorker.controller !== null;
      }, 30000);
      if (!kept) return;
      await server.stop();
      const network = await page.evaluate(() => fetch('not-kept-' + Date.now()).then(() => 'answered', () => 'failed'));
      check('the server is gone indeed', network === 'failed', network);
      await page.reload();
      if (!(await menuShows(page, 'offline, the page starts from its cache'))) return;
      check('offline, a click on "F1 NEW GAME" starts a level', await clickNewGame(page));
      await page.keyboard.down('d');
      check('offline, Tromml walks to the first coin and the count changes', await walkToFirstCoin(page, async () => {}));
      await page.keyboard.up('d');
    },
  },
  {
    name: 'a shared link: the level\'s first screen as the desktop shows it, played to its first coin',
    async run(t) {
      const code = fs.readFileSync(path.join(workDir, 'shared.code'), 'utf8').trim();
      const pictures = sharedLevelPictures(workDir);
      check('the desktop showed the shared level', code.length > 0 && pictures.length > 0);
      const page = await t.open((await t.serve()).probeUrl + '#level=' + code);
      check('the link shows the level\'s first screen as the desktop\'s --play does', await showsOneOf(page, pictures, 30000));
      check('the link\'s level was not refused', (await page.evaluate(() => window.tromml.sharedLevelRefused)) === null);
      await page.keyboard.down('d');
      check('walking right takes the link\'s first coin', await walkToFirstCoin(page, async () => {}));
      await page.keyboard.up('d');
    },
  },
  {
    name: 'two tabs: each saves a new level, both are kept with their own names and bytes',
    async run(t) {
      const server = await t.serve();
      const first = await t.open(server.probeUrl);
      const second = await t.open(server.probeUrl);
      for (const page of [first, second]) {
        await page.bringToFront();
        if (!(await menuShows(page, 'the menu shows in both tabs'))) return;
      }
      const levels = await gameLevelCount(first);
      await first.bringToFront();
      const a = await saveNewLevel(first, levels, []);
      if (a === null) return;
      await leaveEditor(first);
      await second.bringToFront();
      // The second tab's own level: other cells, so its bytes are not the first's.
      const b = await saveNewLevel(second, levels, [a.name], [[4, 10], [5, 10], [9, 11]]);
      if (b === null) return;
      await leaveEditor(second);
      const third = await t.open(server.probeUrl);
      if (!(await menuShows(third, 'the menu shows in a third tab'))) return;
      const files = await levelFiles(third);
      for (const [which, level] of [['first', a], ['second', b]]) {
        const there = files.includes(level.name);
        check('the ' + which + ' tab\'s level ' + level.name + ' is in the storage', there, files.join(' '));
        if (there) {
          check('the ' + which + ' tab\'s level ' + level.name + ' has the bytes it saved',
                level.bytes.equals(await fileBytes(third, level.name)));
        }
      }
      const list = await playerList(third).catch(() => '');
      check('the level list names both levels', list.includes(a.name) && list.includes(b.name), JSON.stringify(list));
    },
  },
];

// --- taking the journeys --------------------------------------------------------------------
const results = [];

// What promise gives, or null when it fails or takes longer than ms (a hung browser).
function withinMs(promise, ms) {
  let limit;
  return Promise.race([promise.catch(() => null), new Promise((done) => (limit = setTimeout(() => done(null), ms)))])
    .finally(() => clearTimeout(limit));
}

function report(status, engine, journey, seconds, detail) {
  const line = status + ' ' + engine.padEnd(8) + ' ' + journey + (seconds === null ? '' : ' (' + seconds.toFixed(1) + ' s)') +
    (detail ? ': ' + detail.replace(/\s*\n\s*/g, ' ') : '');
  console.log(line);
  results.push(status);
}

async function takeJourneys(engineName) {
  const engineDir = path.join(workDir, 'engines', engineName);
  fs.rmSync(engineDir, { recursive: true, force: true });
  fs.mkdirSync(engineDir, { recursive: true });
  const profile = (name) => path.join(engineDir, name);
  let engine = null;
  const errors = [];
  let pagesLooked = 0;
  const engineStart = Date.now();
  for (const journey of JOURNEYS) {
    if (journey.cannot && journey.cannot[engineName]) {
      report('SKIP', engineName, journey.name, null, journey.cannot[engineName]);
      continue;
    }
    journeyChecks = [];
    const servers = [];
    const pages = [];
    const engines = [];
    const noteErrors = async (page) => {
      const shown = await withinMs(errorsOverPicture(page), 15000);
      if (shown === null) return;
      pagesLooked += 1;
      for (const text of shown) errors.push(journey.name + ': ' + text);
    };
    const t = {
      serve: async () => {
        const server = await serve();
        servers.push(server);
        return server;
      },
      profile,
      startEngine: async (folder) => {
        const started = await startEngine(engineName, modulesDir, folder);
        engines.push(started);
        return started;
      },
      open: async (url, inEngine = engine) => {
        const page = await inEngine.openPage(url);
        pages.push({ page, engine: inEngine });
        return page;
      },
      noteErrors,
    };
    const started = Date.now();
    let limit;
    try {
      if (engine === null) engine = await startEngine(engineName, modulesDir, profile('browser'));
      t.engine = engine;
      await Promise.race([
        journey.run(t),
        new Promise((resolve, reject) => {
          limit = setTimeout(() => reject(new Error('not done within ' + JOURNEY_LIMIT_MS / 1000 + ' s')), JOURNEY_LIMIT_MS);
        }),
      ]);
    } catch (error) {
      check('the journey stopped', false, String((error && error.message) || error).split('\n')[0]);
    } finally {
      clearTimeout(limit);
    }
    for (const { page, engine: of } of pages) {
      if (of !== engine) continue;
      await noteErrors(page);
      await withinMs(page.close(), 15000);
    }
    for (const started of engines) await started.close();
    // After a failure the browser may be in any state (its page hung, its driver gone): the
    // next journey gets a browser started afresh.
    if (journeyChecks.length > 0 && engine !== null) {
      await engine.close();
      engine = null;
    }
    for (const server of servers) await server.stop();
    const seconds = (Date.now() - started) / 1000;
    report(journeyChecks.length === 0 ? 'PASS' : 'FAIL', engineName, journey.name, seconds, journeyChecks.join('; '));
  }
  if (engine !== null) await engine.close();
  report(errors.length === 0 && pagesLooked > 0 ? 'PASS' : 'FAIL', engineName, 'no error shown over the picture or beside it in any journey',
         null, pagesLooked > 0 ? errors.join(' | ') : 'no page could be looked at');
  console.log('FIGURE ' + engineName + '\'s journeys: ' + ((Date.now() - engineStart) / 1000).toFixed(0) + ' s');
}

async function main() {
  for (const name of engines) {
    if (!ENGINES.includes(name)) throw new Error('no engine named ' + name + ' (' + ENGINES.join(', ') + ')');
  }
  for (const name of engines) await takeJourneys(name);
  const count = (status) => results.filter((result) => result === status).length;
  console.log('engines: ' + count('PASS') + ' passed, ' + count('FAIL') + ' failed, ' + count('SKIP') + ' skipped');
}

main().then(
  () => process.exit(results.includes('FAIL') ? 1 : 0),
  (error) => {
    console.log('FAIL the engines check stopped: ' + (error.stack || error));
    process.exit(1);
  },
);
