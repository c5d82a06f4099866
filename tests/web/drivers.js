// The three browser engines the page's journeys run in (engines_test.js), each started on a
// profile folder of its own and driven the same way: chromium and Firefox ESR through
// puppeteer-core (chromium over its DevTools protocol, Firefox over WebDriver BiDi), and
// WebKitGTK's MiniBrowser through selenium-webdriver against WebKitWebDriver, which needs an
// X display (run_web_test.sh starts one). A page of every engine answers what
// page_driving.js asks of a page (evaluate, waitForFunction, click, mouse, keyboard, named as
// puppeteer names them) and goto, reload, bringToFront and close.
//
//   const engine = await startEngine(name, modulesDir, profileDir);
//   const page = await engine.openPage(url);   // a new tab, the page loaded
//   await engine.close();                      // the browser and its driver ended
'use strict';

const { spawn } = require('child_process');
const net = require('net');
const path = require('path');

const ENGINES = ['chromium', 'firefox', 'webkit'];
const VIEWPORT = { width: 1024, height: 800 };
// Every command to a browser has this much time; a hung browser fails the journey instead
// of the suite.
const COMMAND_LIMIT_MS = 60000;
// MiniBrowser's window: its toolbar above a page of at least VIEWPORT.
const WINDOW = { x: 0, y: 0, width: VIEWPORT.width, height: VIEWPORT.height + 120 };
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A browser's processes: puppeteer starts the browser, and this file WebKitWebDriver (which
// starts MiniBrowser), each as the first of a process group of its own. Those still running
// when the check ends, however it ends, are ended with it.
const running = new Set();
function killGroup(child) {
  running.delete(child);
  if (child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch (error) {
    child.kill('SIGKILL'); // no group left: at most the process itself
  }
}
process.on('exit', () => {
  for (const child of running) killGroup(child);
});

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

// With the pointer locked, Firefox measures a move's movement from the middle of the page,
// where it keeps a locked pointer, not from the move before, and a move to where the last
// one went is no move. So a locked pointer is moved as a mouse would move it: each step as
// two moves from the middle, its motion less one pixel each way and then that pixel.
function moveLockedAsAMouse(page) {
  const move = page.mouse.move.bind(page.mouse);
  let at = { x: 0, y: 0 };
  page.mouse.move = async (x, y, options = {}) => {
    const size = await page.evaluate(() => (document.pointerLockElement ? [innerWidth, innerHeight] : null));
    if (size === null) {
      await move(x, y, options);
    } else {
      const middle = { x: Math.floor(size[0] / 2), y: Math.floor(size[1] / 2) };
      const moveBy = (dx, dy) =>
        move(Math.min(size[0] - 1, Math.max(0, middle.x + dx)), Math.min(size[1] - 1, Math.max(0, middle.y + dy)));
      const steps = Math.max(1, options.steps || 1);
      let from = { x: Math.round(at.x), y: Math.round(at.y) };
      for (let step = 1; step <= steps; ++step) {
        const to = { x: Math.round(at.x + ((x - at.x) * step) / steps), y: Math.round(at.y + ((y - at.y) * step) / steps) };
        const dx = to.x - from.x;
        const dy = to.y - from.y;
        if (dx === 2 && dy === 2) {
          await moveBy(dx, dy);
        } else if (dx !== 0 || dy !== 0) {
          await moveBy(dx - 1, dy - 1);
          await moveBy(1, 1);
        }
        from = to;
      }
    }
    at = { x, y };
  };
}

// --- chromium and Firefox: puppeteer-core ---------------------------------------------------
async function startPuppeteer(name, modulesDir, profile) {
  const puppeteer = require(path.join(modulesDir, 'node_modules', 'puppeteer-core'));
  const options =
    name === 'chromium'
      ? {
          executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
          args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--window-size=1024,800'],
        }
      : {
          browser: 'firefox',
          executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
        };
  const browser = await puppeteer.launch({ ...options, headless: true, userDataDir: profile, protocolTimeout: COMMAND_LIMIT_MS });
  if (browser.process()) running.add(browser.process());
  return {
    name,
    async openPage(url) {
      const page = await browser.newPage();
      page.setDefaultTimeout(COMMAND_LIMIT_MS);
      page.on('dialog', (dialog) => dialog.accept().catch(() => {}));
      if (name === 'firefox') moveLockedAsAMouse(page);
      await page.setViewport(VIEWPORT);
      await page.goto(url, { waitUntil: 'load' });
      return page;
    },
    async close() {
      const child = browser.process();
      await Promise.race([browser.close(), sleep(10000)]).catch(() => {});
      if (child) killGroup(child);
    },
  };
}

// --- WebKitGTK: selenium-webdriver against WebKitWebDriver ------------------------------------
// puppeteer's key names as WebDriver's key codes.
function webDriverKey(Key, name) {
  const named = { Escape: Key.ESCAPE, Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT, Enter: Key.ENTER,
                  F1: Key.F1, F6: Key.F6, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
                  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN };
  if (name in named) return named[name];
  if (name.length === 1) return name;
  throw new Error('no WebDriver key for ' + name);
}

// A tab of the WebDriver session; the session has one current tab, so each call makes its
// tab current first.
//
// The game's pointer moves by relative motion (movementX/Y), and WebKitGTK's driver cannot
// make that: each synthetic move's movement is off by where the page sits on the screen, and
// with the pointer locked a move arrives as a +d/-d pair. So in this engine a press and a
// release of the mouse, and moves while it is held, go to the game through the page's own
// pointer entry points, where touch.js sends a tap (tromml_press, tromml_drag,
// tromml_release, at the point of the frame under the pointer); moves with the button up are
// the driver's own, over the picture (the game draws its pointer, so frames are shown).
class WebDriverPage {
  constructor(session, handle) {
    this.session = session;
    this.handle = handle;
    this.pointer = { x: 0, y: 0 };
    this.held = false;
    const { Key, Origin } = session.webdriver;
    const perform = async (build) => {
      const driver = await this.current();
      await build(driver.actions({ async: true })).perform();
    };
    const atFrame = (name, ...args) =>
      this.evaluate((name, x, y, args) => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        const frameX = Math.floor(((x - box.x) * trommlGame.frame.width) / box.width);
        const frameY = Math.floor(((y - box.y) * trommlGame.frame.height) / box.height);
        Module[name](frameX, frameY, ...args);
      }, name, this.pointer.x, this.pointer.y, args);
    this.mouse = {
      move: async (x, y, options = {}) => {
        if (this.held) {
          this.pointer = { x, y };
          await atFrame('_tromml_drag');
          return;
        }
        await perform((actions) => {
          const steps = Math.max(1, options.steps || 1);
          const from = this.pointer;
          for (let step = 1; step <= steps; ++step) {
            actions.move({ x: Math.round(from.x + ((x - from.x) * step) / steps),
                           y: Math.round(from.y + ((y - from.y) * step) / steps), origin: Origin.VIEWPORT, duration: 0 });
          }
          return actions;
        });
        this.pointer = { x, y };
      },
      down: async () => {
        this.held = true;
        await atFrame('_tromml_press', 1);
      },
      up: async () => {
        this.held = false;
        await this.evaluate(() => Module._tromml_release());
      },
    };
    this.keyboard = {
      down: (key) => perform((actions) => actions.keyDown(webDriverKey(Key, key))),
      up: (key) => perform((actions) => actions.keyUp(webDriverKey(Key, key))),
      press: (key) => perform((actions) => actions.keyDown(webDriverKey(Key, key)).keyUp(webDriverKey(Key, key))),
    };
  }

  async current() {
    const driver = this.session.driver;
    if (this.session.currentHandle !== this.handle) {
      await driver.switchTo().window(this.handle);
      this.session.currentHandle = this.handle;
    }
    return driver;
  }

  // WebKitWebDriver now and then answers a script with "Could not parse script result" (its
  // reply lost, seen right after a page's load): the script is asked again, a few times.
  async evaluate(fn, ...args) {
    const driver = await this.current();
    const script = 'return (' + fn.toString() + ').apply(null, arguments);';
    for (let attempt = 1; ; ++attempt) {
      try {
        return await driver.executeScript(script, ...args);
      } catch (error) {
        if (attempt === 3 || !/Could not parse script result/.test(String(error && error.message))) throw error;
        await sleep(100);
      }
    }
  }

  // As puppeteer's: resolves once fn answers true in the page, polled every polling ms; an
  // answer that throws (the page between two loads) counts as false.
  async waitForFunction(fn, options = {}, ...args) {
    const timeout = options.timeout === undefined ? 30000 : options.timeout;
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args).catch(() => false)) return true;
      if (Date.now() >= end) throw new Error('waiting for the page failed: ' + timeout + ' ms exceeded');
      await sleep(options.polling || 100);
    }
  }

  async click(selector) {
    const driver = await this.current();
    await driver.findElement(this.session.webdriver.By.css(selector)).click();
  }

  async goto(url) {
    await (await this.current()).get(url);
  }

  async reload() {
    await (await this.current()).navigate().refresh();
  }

  async bringToFront() {
    await this.current();
  }

  // The session's last window is kept, blank, for the next page: the session ends with it.
  async close() {
    const driver = await this.current();
    const handles = await driver.getAllWindowHandles();
    if (handles.length === 1) {
      await driver.get('about:blank');
      this.session.blankTab = true;
      return;
    }
    await driver.close();
    const left = handles.filter((handle) => handle !== this.handle);
    await driver.switchTo().window(left[0]);
    this.session.currentHandle = left[0];
  }
}

async function startWebKit(modulesDir, profile) {
  const webdriver = require(path.join(modulesDir, 'node_modules', 'selenium-webdriver'));
  const port = await freePort();
  // What MiniBrowser writes goes into the profile folder, not the home folder.
  const env = { ...process.env, XDG_DATA_HOME: path.join(profile, 'data'), XDG_CACHE_HOME: path.join(profile, 'cache') };
  const server = spawn('WebKitWebDriver', ['--port=' + port, '--host=127.0.0.1'], { env, stdio: 'ignore', detached: true });
  running.add(server);
  const stopServer = () => killGroup(server);
  const address = 'http://127.0.0.1:' + port;
  let driver;
  try {
    const end = Date.now() + 20000;
    for (;;) {
      const up = await fetch(address + '/status').then((answer) => answer.ok, () => false);
      if (up) break;
      if (server.exitCode !== null || Date.now() > end) throw new Error('WebKitWebDriver did not start on port ' + port);
      await sleep(100);
    }
    const capabilities = new webdriver.Capabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: process.env.MINIBROWSER || MINIBROWSER, args: ['--automation'] },
      timeouts: { script: COMMAND_LIMIT_MS, pageLoad: COMMAND_LIMIT_MS },
      unhandledPromptBehavior: 'accept',
    });
    driver = await new webdriver.Builder().usingServer(address).withCapabilities(capabilities).build();
    await driver.manage().window().setRect(WINDOW);
  } catch (error) {
    stopServer();
    throw error;
  }
  const session = { webdriver, driver, currentHandle: await driver.getWindowHandle(), blankTab: true };
  return {
    name: 'webkit',
    async openPage(url) {
      // A blank window is the next page's; other pages get windows of their own.
      if (session.blankTab) {
        session.blankTab = false;
      } else {
        // A window rather than a tab: MiniBrowser's tab behind another is hidden, and a
        // hidden page's game does not run.
        await driver.switchTo().newWindow('window');
        session.currentHandle = await driver.getWindowHandle();
        await driver.manage().window().setRect(WINDOW);
      }
      const page = new WebDriverPage(session, session.currentHandle);
      await page.goto(url);
      return page;
    },
    async close() {
      await Promise.race([driver.quit(), sleep(10000)]).catch(() => {});
      stopServer();
    },
  };
}

async function startEngine(name, modulesDir, profile) {
  if (name === 'webkit') return startWebKit(modulesDir, profile);
  if (name === 'chromium' || name === 'firefox') return startPuppeteer(name, modulesDir, profile);
  throw new Error('no engine named ' + name + ' (' + ENGINES.join(', ') + ')');
}

module.exports = { ENGINES, startEngine };
