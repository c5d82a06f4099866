// What the page's own controls give the game beside the keyboard and mouse: a click at a
// point of the frame (a tap on the picture) and a key pressed and let go (a swipe, an
// on-screen arrow, the "Menu" button). The page device hands them to the game with the
// mouse's and the keyboard's own input, so the game, the recording and its replay see them
// as a mouse and keys: a click as a pull to the top left corner, a move to the point and the
// left button, pressed in one sample and let go in the next; a key as down in one snapshot.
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

  // A click of the left button at (x, y) of the frame; a point outside it is refused.
  void click(int x, int y);
  // A key by PC scan code (1 to 255), pressed and let go; others are refused.
  void pressKey(int pcScanCode);
  // True while something is waiting for the game.
  bool pending() const { return !steps_.empty() || keysPending_; }

  // The device's keyboard: inner's keys with the keys pressed since the last snapshot;
  // false (the keys waiting on) while inner's keyboard is lost.
  bool readKeyboard(Device& inner, bool (&down)[256]);
  // The device's mouse: a waiting click's events first, then inner's. A click's steps end
  // the sample (false) after its button went down, so it is let go in the next sample.
  bool takeMouseEvent(Device& inner, MouseEvent& event);

 private:
  struct Step {
    bool endOfSample = false;
    MouseEvent event;
  };
  std::deque<Step> steps_;
  std::array<bool, 256> keys_{};
  bool keysPending_ = false;
};

}  // namespace tromml::platform
