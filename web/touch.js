// The page on a touch screen, where there are no keys: a tap on the picture is a click at
// that point (the menu's buttons, the editor's palette and cells), a swipe on it turns Tromml
// that way (he walks on until turned, so one swipe is one turn), the arrow buttons turn him
// too, and "Menu" does what Escape does; in the editor the buttons are the editor's keys
// (editor_touch.js). In the editor a long press
// is the left button held down where the finger is, following it until it is lifted (it
// paints, as a drag does), and a tap with two fingers is a click of the button the editor
// erases with, where the first finger went down. The buttons are shown only on a touch screen
// (or once the page was touched), below the picture or beside it (page.css). The game takes
// all of these through its page device (tromml_click, tromml_press, tromml_drag,
// tromml_release, tromml_press_key in app/main_web.cpp).
'use strict';

(function () {
  const FRAME_WIDTH = trommlGame.frame.width;
  const FRAME_HEIGHT = trommlGame.frame.height;
  // The least travel of a finger, in CSS pixels, that makes a swipe rather than a tap.
  const SWIPE_MIN_PX = 24;
  // How long a finger rests before it holds the button down.
  const LONG_PRESS_MS = 450;
  // The mouse buttons, as the game numbers them: the left, and the one the editor erases with.
  const PAINT_BUTTON = trommlGame.mouseButton.Left;
  const ERASE_BUTTON = trommlGame.mouseButton.Right;
  // The keys of the four ways, by PC scan code.
  const KEY = { up: trommlGame.key.W, left: trommlGame.key.A, down: trommlGame.key.S, right: trommlGame.key.D };

  const canvas = document.getElementById('canvas');
  const controls = document.getElementById('controls');

  function gameRuns() {
    return Boolean(window.Module && Module.calledRun);
  }

  function pressKey(code) {
    if (gameRuns()) Module._tromml_press_key(code);
  }

  function showControls() {
    if (!controls.hidden) return;
    document.documentElement.classList.add('touch');
    controls.hidden = false;
  }
  if (document.documentElement.classList.contains('touch')) showControls(); // a touch screen (index.html)
  window.addEventListener('touchstart', showControls, { capture: true, passive: true });

  // The arrows' and "Menu"'s keys (the editor's are editor_touch.js's).
  for (const button of controls.querySelectorAll('button[data-key]')) {
    if (button.closest('#editor-keys') === null) button.addEventListener('click', () => pressKey(Number(button.dataset.key)));
  }

  // --- taps, swipes, long presses and two-finger taps on the picture ----------------------
  // The finger that went down on the picture: {id, x, y, timer, held}, or {twoFingers, x, y}
  // once a second finger joined it before it was held.
  let touch = null;

  function fingerOf(list, id) {
    for (const finger of list) if (finger.identifier === id) return finger;
    return null;
  }

  function letGo() {
    if (touch && touch.timer) clearTimeout(touch.timer);
    if (touch && touch.held) call('_tromml_release');
    touch = null;
  }

  canvas.addEventListener(
    'touchstart',
    (event) => {
      event.preventDefault(); // no mouse made up from the touch, no scrolling or zoom
      const finger = event.changedTouches[0];
      if (event.touches.length === 2 && touch && !touch.held && !touch.twoFingers) {
        clearTimeout(touch.timer);
        touch = { twoFingers: true, x: touch.x, y: touch.y };
        return;
      }
      if (event.touches.length !== 1) {
        if (!(touch && touch.twoFingers)) letGo();
        return;
      }
      letGo();
      const started = { id: finger.identifier, x: finger.clientX, y: finger.clientY, held: false };
      started.timer = setTimeout(() => {
        started.timer = null;
        started.held = true;
        const point = framePoint(started.x, started.y);
        call('_tromml_press', point.x, point.y, PAINT_BUTTON);
      }, LONG_PRESS_MS);
      touch = started;
    },
    { passive: false },
  );
  canvas.addEventListener(
    'touchmove',
    (event) => {
      event.preventDefault();
      const finger = touch && !touch.twoFingers && fingerOf(event.changedTouches, touch.id);
      if (!finger) return;
      if (touch.held) {
        const point = framePoint(finger.clientX, finger.clientY);
        call('_tromml_drag', point.x, point.y);
      } else if (touch.timer && travel(finger) >= SWIPE_MIN_PX) {
        clearTimeout(touch.timer); // a swipe, not a long press
        touch.timer = null;
      }
    },
    { passive: false },
  );
  canvas.addEventListener('touchcancel', letGo);
  canvas.addEventListener(
    'touchend',
    (event) => {
      event.preventDefault();
      if (touch && touch.twoFingers) {
        if (event.touches.length > 0) return; // the tap ends with its last finger
        const point = framePoint(touch.x, touch.y);
        touch = null;
        call('_tromml_click', point.x, point.y, ERASE_BUTTON);
        return;
      }
      const finger = touch && fingerOf(event.changedTouches, touch.id);
      if (!finger) return;
      if (touch.held) {
        letGo();
        return;
      }
      const start = touch;
      letGo();
      const dx = finger.clientX - start.x;
      const dy = finger.clientY - start.y;
      if (Math.max(Math.abs(dx), Math.abs(dy)) < SWIPE_MIN_PX) {
        const point = framePoint(start.x, start.y);
        call('_tromml_click', point.x, point.y, PAINT_BUTTON);
      } else if (Math.abs(dx) > Math.abs(dy)) {
        pressKey(dx > 0 ? KEY.right : KEY.left);
      } else {
        pressKey(dy > 0 ? KEY.down : KEY.up);
      }
    },
    { passive: false },
  );

  function travel(finger) {
    return Math.max(Math.abs(finger.clientX - touch.x), Math.abs(finger.clientY - touch.y));
  }

  // A point of the page as a point of the frame, in the frame's own pixels.
  function framePoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor(((clientX - box.left) * FRAME_WIDTH) / box.width),
      y: Math.floor(((clientY - box.top) * FRAME_HEIGHT) / box.height),
    };
  }

  function call(name, ...args) {
    if (gameRuns()) Module[name](...args);
  }
})();
