// The page on a touch screen, where there are no keys: a tap on the picture is a click at
// that point (the menu's buttons), a swipe on it turns Tromml that way (he walks on until
// turned, so one swipe is one turn), the arrow buttons turn him too, and "Menu" does what
// Escape does. The buttons are shown only on a touch screen (or once the page was touched),
// below the picture or beside it (page.css). The game takes all of these through its page
// device (tromml_click, tromml_press_key in app/main_web.cpp).
'use strict';

(function () {
  const FRAME_WIDTH = 1024;
  const FRAME_HEIGHT = 768;
  // The least travel of a finger, in CSS pixels, that makes a swipe rather than a tap.
  const SWIPE_MIN_PX = 24;
  // The keys of the four ways, by PC scan code.
  const KEY = { up: 17, left: 30, down: 31, right: 32 };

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
    document.body.classList.add('touch');
    controls.hidden = false;
    window.dispatchEvent(new Event('resize')); // the picture fits into the room left
  }
  const touchScreen = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  if (touchScreen) showControls();
  window.addEventListener('touchstart', showControls, { capture: true, passive: true });

  for (const button of controls.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => pressKey(Number(button.dataset.key)));
  }

  // --- taps and swipes on the picture ---------------------------------------------------
  let touch = null; // {id, x, y} of the finger that went down on the picture

  function fingerOf(list, id) {
    for (const finger of list) if (finger.identifier === id) return finger;
    return null;
  }

  canvas.addEventListener(
    'touchstart',
    (event) => {
      event.preventDefault(); // no mouse made up from the touch, no scrolling or zoom
      const finger = event.changedTouches[0];
      touch = event.touches.length === 1 ? { id: finger.identifier, x: finger.clientX, y: finger.clientY } : null;
    },
    { passive: false },
  );
  canvas.addEventListener('touchcancel', () => (touch = null));
  canvas.addEventListener(
    'touchend',
    (event) => {
      event.preventDefault();
      const finger = touch && fingerOf(event.changedTouches, touch.id);
      if (!finger) return;
      const dx = finger.clientX - touch.x;
      const dy = finger.clientY - touch.y;
      const start = touch;
      touch = null;
      if (Math.max(Math.abs(dx), Math.abs(dy)) < SWIPE_MIN_PX) {
        click(start.x, start.y);
      } else if (Math.abs(dx) > Math.abs(dy)) {
        pressKey(dx > 0 ? KEY.right : KEY.left);
      } else {
        pressKey(dy > 0 ? KEY.down : KEY.up);
      }
    },
    { passive: false },
  );

  // A click where the finger went down, in the frame's own pixels.
  function click(clientX, clientY) {
    if (!gameRuns()) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((clientX - box.left) * FRAME_WIDTH) / box.width);
    const y = Math.floor(((clientY - box.top) * FRAME_HEIGHT) / box.height);
    Module._tromml_click(x, y);
  }
})();
