// The page on phones and tablets, by keyboard and screen reader, and over a slow mobile
// network, in Debian's chromium, headless, driven through puppeteer-core and read through the
// page's probe (web/probe.js):
// - the layout on phones of 320 and 390 pixels and a tablet, upright and lying, and on a
//   desktop: the bar and the touch controls inside the screen and never over the picture, no
//   sideways scrolling, the picture as large as the room left, scaled smoothly below its own
//   size and sharply at it and above;
// - the keyboard: Tab reaches every control in order and the picture again, the file pickers
//   are buttons that open their pickers, the picture has a name, the page a description, and
//   keys typed in the page's link field (arrow keys, G, Escape, Ctrl+C) stay there;
// - the files: the compressed copies beside the page's files decode to them and are sent with
//   the file's type, their encoding and Vary, and each file is fetched once on a first visit
//   (the service worker takes what the page fetched);
// - on a slow phone, the layout does not shift while the page loads;
// - the figures, as FIGURE lines against their goals (a goal not met is said, and does not
//   fail the check, as these vary with the machine's load): on a phone throttled as
//   Lighthouse's mobile preset throttles (1.6 Mbit/s, 150 ms round trip, the processor 4 times
//   slower) the first menu frame on a first visit and from the service worker's cache, and
//   the bytes fetched before it; and Lighthouse's four scores for the page (one run).
//
//   node phone_test.js URL MODULES_DIR WORK_DIR
//
// URL is the page's index.html as served by serve_page.py from WORK_DIR/site, whose log is
// WORK_DIR/server.log. With TROMML_SHOTS_DIR=FOLDER in the environment it only takes the
// README's pictures of the page on those screens into FOLDER (scripts/screenshots.sh). Prints
// one line a check; exit code 1 when any failed.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const [url, modulesDir, workDir] = process.argv.slice(2);
const probeUrl = url + '?probe';
const puppeteer = require(path.join(modulesDir, 'node_modules', 'puppeteer-core'));
const siteDir = path.join(workDir, 'site');
const serverLog = path.join(workDir, 'server.log');

let failures = 0;
function check(what, ok, detail) {
  console.log((ok ? 'PASS ' : 'FAIL ') + what + (ok || detail === undefined ? '' : ': ' + detail));
  if (!ok) failures += 1;
}
// A figure against its goal: met or not, said either way.
function figure(what, value, unit, goal, met) {
  console.log('FIGURE ' + what + ': ' + value + ' ' + unit + ' (goal ' + goal + ': ' + (met ? 'met' : 'NOT met') + ')');
}
const { sleep, waitFor } = require('./page_driving.js')(check);

function menuShows(page, what, timeoutMs = 30000) {
  return waitFor(page, what, () => window.tromml && window.tromml.firstFrameMs !== null, timeoutMs);
}

function workerKeepsThePage(page, what) {
  return waitFor(page, what, async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active !== null && navigator.serviceWorker.controller !== null;
  }, 60000);
}

// The server's answers from the given line of its log on: {time, path, status, bytes, encoding}.
function answersSince(line) {
  return fs.readFileSync(serverLog, 'utf8').split('\n').slice(line).filter(Boolean).map((text) => {
    const [time, where, status, bytes, encoding] = text.split(' ');
    return { time: Number(time), path: new URL(where, url).pathname, status: Number(status), bytes: Number(bytes), encoding };
  });
}
const logLines = () => fs.readFileSync(serverLog, 'utf8').split('\n').filter(Boolean).length;

// --- the layout on every screen -----------------------------------------------------------
const SCREENS = [
  { name: 'phone-320-upright', width: 320, height: 568, touch: true },
  { name: 'phone-320-lying', width: 568, height: 320, touch: true },
  { name: 'phone-390-upright', width: 390, height: 844, touch: true },
  { name: 'phone-390-lying', width: 844, height: 390, touch: true },
  { name: 'tablet-upright', width: 820, height: 1180, touch: true },
  { name: 'tablet-lying', width: 1180, height: 820, touch: true },
  { name: 'desktop', width: 1024, height: 800, touch: false },
];

async function showScreen(page, screen, pixelRatio = 1) {
  await page.setViewport({ width: screen.width, height: screen.height, hasTouch: screen.touch, isMobile: screen.touch,
                           deviceScaleFactor: pixelRatio });
  await waitFor(page, 'the page takes the ' + screen.name + ' screen',
                (width) => document.documentElement.clientWidth === width, 5000, screen.width);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// Where the page's parts are: the picture, the stage, every control shown, and whether the
// page scrolls.
function layoutOf(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    };
    const controls = [...document.querySelectorAll('#bar > *, #controls button')]
      .filter((element) => element.getClientRects().length > 0)
      .map((element) => ({ name: element.id || element.textContent.trim(), ...box(element) }));
    const canvas = document.getElementById('canvas');
    return {
      width: document.documentElement.clientWidth,
      height: document.documentElement.clientHeight,
      scrollWidth: document.documentElement.scrollWidth,
      scrollHeight: document.documentElement.scrollHeight,
      picture: box(canvas),
      stage: box(document.getElementById('stage')),
      controls: controls,
      rendering: getComputedStyle(canvas).imageRendering,
    };
  });
}

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

async function checkLayouts(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows on a phone'))) return;
  for (const screen of SCREENS) {
    await showScreen(page, screen);
    const layout = await layoutOf(page);
    const outside = layout.controls.filter((c) => c.x < -0.5 || c.y < -0.5 || c.x + c.width > layout.width + 0.5 ||
                                                  c.y + c.height > layout.height + 0.5);
    check(screen.name + ': every control of the bar' + (screen.touch ? ' and the touch controls' : '') +
          ' is inside the screen, none scrolls', outside.length === 0 && layout.scrollWidth <= layout.width &&
          layout.scrollHeight <= layout.height, JSON.stringify({ outside: outside, scroll: [layout.scrollWidth, layout.scrollHeight] }));
    const covering = layout.controls.filter((c) => overlaps(c, layout.picture));
    check(screen.name + ': no control covers the picture', covering.length === 0, JSON.stringify(covering));
    const picture = layout.picture;
    const fills = Math.abs(picture.width - layout.stage.width) <= 1 || Math.abs(picture.height - layout.stage.height) <= 1;
    check(screen.name + ': the picture is the largest of its aspect the room left takes',
          fills && Math.abs(picture.width * 3 - picture.height * 4) <= 4 && picture.width > 0,
          JSON.stringify({ picture: picture, stage: layout.stage }));
    const smooth = picture.width < 1024 - 0.5;
    check(screen.name + ': the picture of ' + picture.width.toFixed(0) + ' pixels is scaled ' + (smooth ? 'smoothly' : 'sharply'),
          layout.rendering === (smooth ? 'auto' : 'pixelated'), layout.rendering);
  }
  // On a screen of three pixels to one, the phone's 390 are 1,170 of the screen's: sharp.
  await showScreen(page, SCREENS[2], 3);
  check('phone-390-upright at 3 screen pixels a pixel: the picture is scaled sharply',
        (await layoutOf(page)).rendering === 'pixelated');
  await showScreen(page, { name: 'large', width: 1600, height: 1000, touch: false });
  check('large: the picture larger than its own size is scaled sharply', (await layoutOf(page)).rendering === 'pixelated');
  await context.close();
}

// The README's pictures of the page on each screen: the menu of a game just started.
async function takeShots(browser, folder) {
  fs.mkdirSync(folder, { recursive: true });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows'))) return;
  for (const screen of SCREENS.filter((s) => s.touch)) {
    await showScreen(page, screen);
    await sleep(300); // the game shows the menu again at the new size's first frame
    const file = path.join(folder, 'page-' + screen.name + '.png');
    await page.screenshot({ path: file });
    console.log('wrote ' + file);
  }
  await context.close();
}

// --- the keyboard and screen readers --------------------------------------------------------
async function checkKeyboard(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows'))) return;

  const description = await page.$eval('meta[name="description"]', (meta) => meta.content).catch(() => '');
  check('the page has a description for search engines', description.length >= 50, JSON.stringify(description));
  const named = await page.$eval('#canvas', (canvas) => ({
    label: canvas.getAttribute('aria-label') || '',
    describedBy: (document.getElementById(canvas.getAttribute('aria-describedby') || '') || {}).textContent || '',
  }));
  check('the picture has a name and the page says what it is', named.label.includes('Tromml') &&
        named.describedBy.includes('game'), JSON.stringify(named));
  for (const name of ['Open level file…', 'Replay a recording…']) {
    check('"' + name + '" is a button', (await page.$('aria/' + name + '[role="button"]')) !== null);
  }

  // Tab from the picture through every control shown, in the page's order.
  const order = await page.evaluate(() =>
    [...document.querySelectorAll('button, input, [tabindex]')]
      .filter((element) => element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0)
      .map((element) => element.id));
  await page.focus('#canvas');
  const reached = [];
  const expected = order.slice(order.indexOf('canvas') + 1);
  for (let i = 0; i < expected.length; ++i) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => document.activeElement && document.activeElement.id));
  }
  check('Tab reaches every control from the picture on, in order', order[0] === 'canvas' && expected.length >= 5 &&
        JSON.stringify(reached) === JSON.stringify(expected), 'reached ' + reached.join(' ') + ', expected ' + expected.join(' '));
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check('Shift+Tab goes back', (await page.evaluate(() => document.activeElement.id)) === expected[expected.length - 2]);

  for (const button of ['open-level-button', 'load-recording-button']) {
    if (!(await page.$('#' + button))) {
      check('Enter on "' + button + '" opens its file picker', false, 'there is no such button');
      continue;
    }
    await page.focus('#' + button);
    const chooser = page.waitForFileChooser({ timeout: 5000 }).catch(() => null);
    await sleep(200); // the driver takes the picker over before it opens
    await page.keyboard.press('Enter');
    const opened = await chooser;
    check('Enter on "' + button + '" opens its file picker', opened !== null);
    if (opened) await opened.cancel();
  }

  // Keys typed in the link field stay there: the game, at its menu, would leave on Escape.
  await page.evaluate(() => {
    document.getElementById('copy-note').hidden = false;
    const field = document.getElementById('copy-link');
    field.value = location.href + '#level=ABC';
    window.fieldKeys = [];
    field.addEventListener('keydown', (event) => setTimeout(() => window.fieldKeys.push([event.key, event.defaultPrevented])));
    field.focus();
    field.select();
  });
  for (const key of ['ArrowRight', 'ArrowLeft', 'g', 'Escape']) await page.keyboard.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await sleep(500);
  const after = await page.evaluate(() => ({ keys: window.fieldKeys, ended: window.tromml.gameEnded, playing: window.tromml.playing }));
  check('keys typed in the link field stay there (the game goes on, Ctrl+C is the browser\'s)',
        after.ended === null && after.playing && after.keys.length === 6 && after.keys.every(([, prevented]) => !prevented),
        JSON.stringify(after));
  await context.close();
}

// --- the files: compressed copies, each fetched once ---------------------------------------
function get(file, encoding) {
  return new Promise((done, failed) => {
    http.get(new URL(file, url), { headers: encoding ? { 'Accept-Encoding': encoding } : {} }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', failed);
  });
}

async function checkCompressedCopies() {
  const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (bytes) => bytes };
  for (const [file, type] of [['tromml.wasm', 'application/wasm'], ['tromml.data', 'application/octet-stream'],
    ['tromml.js', 'text/javascript; charset=utf-8'], ['index.html', 'text/html; charset=utf-8']]) {
    const original = fs.readFileSync(path.join(siteDir, file));
    for (const [asked, sent] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['', 'identity']]) {
      const answer = await get(file, asked);
      const encoding = answer.headers['content-encoding'] || 'identity';
      const same = encoding === sent && decoders[sent](answer.body).equals(original);
      check(file + ' asked for with "' + asked + '" comes as ' + sent + ', ' + type + ', Vary: Accept-Encoding, its bytes whole',
            same && answer.headers['content-type'] === type && answer.headers.vary === 'Accept-Encoding',
            JSON.stringify(answer.headers));
    }
  }
}

// Sums the layout shifts the page had (those not caused by the player).
function layoutShift(page) {
  return page.evaluate(() => new Promise((done) => {
    let sum = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (!entry.hadRecentInput) sum += entry.value;
    }).observe({ type: 'layout-shift', buffered: true });
    setTimeout(() => done(sum), 200);
  }));
}

async function checkEachFileOnce(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  const from = logLines();
  await page.goto(probeUrl, { waitUntil: 'load' });
  if (!(await menuShows(page, 'the menu shows on a first visit'))) return;
  if (!(await workerKeepsThePage(page, 'the service worker keeps the page'))) return;
  await waitFor(page, 'the later fonts arrive', () => FS.analyzePath('/fonts/DejaVuSans.ttf').exists, 20000);
  await sleep(500);
  const answers = answersSince(from);
  const counts = {};
  for (const answer of answers) counts[answer.path] = (counts[answer.path] || 0) + 1;
  const twice = Object.entries(counts).filter(([, count]) => count > 1);
  check('on a first visit every file is fetched once (the service worker keeps what the page fetched)', twice.length === 0,
        JSON.stringify(twice));
  const moved = answers.reduce((sum, answer) => sum + answer.bytes, 0);
  console.log('NOTE a first visit with the service worker installed moved ' + moved + ' bytes in ' + answers.length + ' answers');
  await context.close();
}

// --- the figures on a throttled phone ------------------------------------------------------
// Lighthouse's mobile preset: a phone of 412 x 823 at 1.75 screen pixels a pixel, 1.6 Mbit/s
// down, 750 kbit/s up, 150 ms round trip, the processor 4 times slower.
async function throttle(page) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 150,
    downloadThroughput: (1.6 * 1024 * 1024) / 8,
    uploadThroughput: (750 * 1024) / 8,
  });
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return session;
}

async function throttledFigures(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 412, height: 823, hasTouch: true, isMobile: true, deviceScaleFactor: 1.75 });
  await throttle(page);
  const from = logLines();
  await page.goto(probeUrl, { waitUntil: 'load', timeout: 120000 });
  if (!(await menuShows(page, 'the menu shows on a throttled phone', 120000))) return;
  const first = await page.evaluate(() => ({ ms: window.tromml.firstFrameMs, at: performance.timeOrigin + window.tromml.firstFrameMs }));
  figure('first menu frame on a phone over slow 4G, first visit', first.ms.toFixed(0), 'ms', 'at most 3000 ms', first.ms <= 3000);
  // Slowly, the page is shown before its scripts have run: its layout must not wait for them.
  const shift = await layoutShift(page);
  check('the layout does not shift while the page loads on a slow phone (at most 0.02)', shift <= 0.02, shift.toFixed(4));
  const before = answersSince(from).filter((answer) => answer.time * 1000 <= first.at);
  const bytes = before.reduce((sum, answer) => sum + answer.bytes, 0);
  const encodings = [...new Set(before.filter((answer) => answer.bytes > 0).map((answer) => answer.encoding))].join(' ');
  figure('bytes fetched before the first picture (' + before.length + ' files, sent as ' + encodings + ')', bytes, 'bytes',
         'at most 500000 bytes', bytes <= 500000);
  if (await workerKeepsThePage(page, 'the service worker keeps the page on the throttled phone')) {
    await page.reload({ waitUntil: 'load', timeout: 120000 });
    if (await menuShows(page, 'the menu shows again on the throttled phone', 120000)) {
      const again = await page.evaluate(() => window.tromml.firstFrameMs);
      figure('first menu frame on the same phone from the service worker\'s cache', again.toFixed(0), 'ms', 'at most 1000 ms',
             again <= 1000);
    }
  }
  await context.close();
}

// Lighthouse 12 (from the check's npm lock) against Debian's chromium, its mobile preset, on
// the page as a player opens it: one run, its four scores.
function lighthouseScores() {
  const report = path.join(workDir, 'lighthouse.json');
  const started = Date.now();
  const run = childProcess.spawnSync(process.execPath, [
    path.join(modulesDir, 'node_modules', 'lighthouse', 'cli', 'index.js'), url,
    '--output=json', '--output-path=' + report, '--quiet',
    '--only-categories=performance,accessibility,best-practices,seo',
    '--chrome-flags=--headless=new --no-sandbox',
  ], { env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium' }, encoding: 'utf8', timeout: 300000 });
  if (run.status !== 0 || !fs.existsSync(report)) {
    console.log('NOTE Lighthouse did not run: ' + (run.error || run.stderr || '').toString().trim().split('\n').slice(-3).join(' | '));
    return;
  }
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  console.log('NOTE Lighthouse ' + result.lighthouseVersion + ' took ' + ((Date.now() - started) / 1000).toFixed(0) + ' s');
  for (const [id, goal] of [['performance', 90], ['accessibility', 100], ['best-practices', 100], ['seo', 100]]) {
    const category = result.categories[id];
    const score = category && category.score !== null ? Math.round(category.score * 100) : null;
    figure('Lighthouse mobile ' + id, score === null ? 'none' : score, 'of 100', 'at least ' + goal, score !== null && score >= goal);
    if (score !== null && score < 100) {
      const missed = category.auditRefs.filter((ref) => ref.weight > 0 && result.audits[ref.id].score !== null &&
                                                       result.audits[ref.id].score < 0.9).map((ref) => ref.id);
      console.log('NOTE Lighthouse ' + id + ': below 0.9 in ' + missed.join(', '));
    }
  }
  const audits = result.audits;
  for (const id of ['first-contentful-paint', 'interactive', 'total-blocking-time', 'cumulative-layout-shift', 'total-byte-weight']) {
    if (audits[id]) console.log('NOTE Lighthouse ' + id + ': ' + audits[id].displayValue);
  }
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    if (process.env.TROMML_SHOTS_DIR) {
      await takeShots(browser, process.env.TROMML_SHOTS_DIR);
      return;
    }
    await checkLayouts(browser);
    await checkKeyboard(browser);
    await checkCompressedCopies();
    await checkEachFileOnce(browser);
    await throttledFigures(browser);
  } finally {
    await browser.close();
  }
  if (!process.env.TROMML_SHOTS_DIR) lighthouseScores();
}

main().then(
  () => process.exit(failures === 0 ? 0 : 1),
  (error) => {
    console.log('FAIL the phone check stopped: ' + (error.stack || error));
    process.exit(1);
  },
);
