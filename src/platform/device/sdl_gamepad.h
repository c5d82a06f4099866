// Gamepads, read as the keyboard and the mouse the game already knows:
//   d-pad and left stick   hold W, A, S, D (the left stick past its dead zone; a diagonal
//                          holds two keys, and the game's own key order decides)
//   Start or Back          holds Escape
//   either stick           moves the pointer, faster the further it is pushed
//   A                      the left mouse button
// Pads may come and go while the game runs; a pad that goes releases what it held.
//
// Owned by the SDL device's input (sdl_input.h), which hands it SDL's events, adds its keys to each keyboard
// snapshot and its pointer motion and clicks to the mouse events. The game above the platform
// never learns that a pad was there, so recordings hold only keys and mouse events.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/device/mouse_queue.h"
#include "platform/types.h"

struct _SDL_GameController;
union SDL_Event;

namespace tromml::platform {

// Keys pressed since the keyboard's last snapshot, by PC scan code.
using KeyPresses = std::array<bool, kKeyCount>;

// How far a stick must be pushed (of 32767) before it counts.
inline constexpr int kStickDeadZone = 8000;
// Pointer speed with a stick pushed all the way, in pixels per second.
inline constexpr double kPointerFullSpeed = 900.0;
// Longer gaps between two looks at the mouse count as this long, so the pointer does not
// leap after a pause.
inline constexpr std::uint32_t kPointerLongestGapMs = 50;

class SdlGamepads {
 public:
  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's game controller service; pads already plugged in arrive as events.
  // False when the machine offers none (the game then plays without pads).
  bool open();
  // Closes every pad and the service.
  void close();

  // Pads coming and going, buttons and sticks. Keys pressed go into the keyboard's presses
  // since its last snapshot, A-button clicks into mouse. While the game is not focused,
  // presses are ignored (pads still come and go).
  void handleEvent(const SDL_Event& event, bool focused, KeyPresses& pressed, MouseQueue& mouse);
  // Adds the keys the pads hold now to a keyboard snapshot.
  void addKeys(bool (&down)[kKeyCount]);
  // Adds the pointer motion of the sticks since the last call (at most kPointerLongestGapMs
  // of it) to mouse; nothing while the sticks rest.
  void addPointerMotion(std::uint32_t nowMs, MouseQueue& mouse);

  int padsOpen() const { return static_cast<int>(pads_.size()); }

 private:
  void plugIn(int deviceIndex);
  void unplug(std::int32_t instance);

  bool up_ = false;
  std::map<std::int32_t, _SDL_GameController*> pads_;  // by SDL's joystick instance id
  bool pointerStarted_ = false;
  std::uint32_t lastPointerMs_ = 0;
  double pointerRestX_ = 0.0;  // motion below a whole pixel, kept for the next time
  double pointerRestY_ = 0.0;
};

}  // namespace tromml::platform
