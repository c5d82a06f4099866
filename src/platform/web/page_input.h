// What the page's own controls give the game beside the keyboard and mouse: a click at a
// point of the frame (a tap on the picture), a button held down at a point, dragged and let
// go (a long press on the picture, which paints in the editor), and a key pressed and let go
// (a swipe, an on-screen arrow, the "Menu" button). The page device hands them to the game
// with the mouse's and the keyboard's own input, so the game, the recording and its replay
// see them as a mouse and keys: a press as a pull to the top left corner, a move to the point
// and the button going down, which ends the sample; a click as a press let go in the next
// sample; a key as down in one snapshot.
//
// Owned by the page device (page_device.h); fed through the browser's main()
// (app/main_web.cpp), which the page's script calls.
#pragma once

#include <array>
#include <cstddef>
#include <deque>

#include "platform/device/device.h"

namespace tromml::platform {

class PageInput {
 public:
  // Clicks waiting beyond this many are dropped: the game takes the mouse on its menus only.
  static constexpr std::size_t kMaxPendingClicks = 8;

  // A click of `button` (the left or the right one) at (x, y) of the frame; a point outside it, another
  // button, or a click while a press is held is refused.
  void click(int x, int y, int button = 1);
  // `button` goes down at (x, y) and stays down; refused as a click is.
  void press(int x, int y, int button);
  // The held button's pointer moves to (x, y), kept inside the frame; nothing without a press.
  void dragTo(int x, int y);
  // The held button is let go (never dropped, so no button stays down); nothing without a press.
  void release();
  // True while something is waiting for the game.
  bool pending() const { return !steps_.empty() || keysPending_; }

  // A key by PC scan code (1 to 255), pressed and let go; others are refused.
  void pressKey(int pcScanCode);

  // The device's keyboard: inner's keys with the keys pressed since the last snapshot;
  // false (the keys waiting on) while inner's keyboard is lost.
  bool readKeyboard(Device& inner, bool (&down)[kKeyCount]);
  // The device's mouse: waiting steps' events first, then inner's. A press ends the sample
  // (false) after its button went down, so a click is let go in the next sample.
  bool takeMouseEvent(Device& inner, MouseEvent& event);

 private:
  struct Step {
    bool endOfSample = false;
    MouseEvent event;
  };
  bool roomFor(std::size_t steps) const;

  std::deque<Step> steps_;
  std::array<bool, kKeyCount> keys_{};
  bool keysPending_ = false;
  int heldButton_ = 0;  // the button of the press not let go yet, 0 for none
  int heldX_ = 0;       // where its pointer is
  int heldY_ = 0;
};

}  // namespace tromml::platform
