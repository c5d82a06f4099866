// The SDL device's input: the keyboard by PC scan code (a key tapped between two snapshots
// shows as down in the next one), relative mouse motion and buttons, and the gamepads, read
// as both. While the window has not the focus the keyboard snapshot fails and the mouse is
// let go. Typed text is gathered while text input is on. Owned by the SDL device, which hands it SDL's events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device/device.h"
#include "platform/device/mouse_queue.h"
#include "platform/device/sdl_gamepad.h"

union SDL_Event;

namespace tromml::platform {

class SdlInput {
 public:
  // The gamepads add to the keyboard when the machine offers them.
  void open() { gamepads_.open(); }
  // Lets go of the mouse, forgets pending events and closes the gamepads.
  void close(bool windowOpen);
  // A new screen: no input method, no pointer, the mouse held relative, the focus ours.
  void screenOpened();

  // Alt+Enter switches the window to or from full screen; the game does not see the key.
  static bool isFullScreenToggle(const SDL_Event& event);

  // Keys, the mouse, the pads and the focus; every event counts as input arrived.
  void handleEvent(const SDL_Event& event, bool windowOpen);
  // Input arrived since the last snapshot.
  bool arrivedSinceSnapshot() const { return inputSinceSnapshot_; }

  // The snapshot: false while the focus is away (down is then left alone).
  bool readKeyboard(bool (&down)[kKeyCount]);
  bool mouseEventPending() const { return mouseEvents_.size() != 0; }
  // The oldest pending mouse event; with none pending, the sticks' pointer motion up to now.
  bool takeMouseEvent(MouseEvent& event, std::uint32_t nowMs);
  bool hasFocus() const { return hasFocus_; }
  // Typed text (SDL's text input, which may show the input method) on or off.
  void textInput(bool on);
  // The text typed since the last call, UTF-8, at most kMaxTypedBytes of it.
  std::string takeTypedText();
  static constexpr std::size_t kMaxTypedBytes = 4096;
  int gamepadsOpen() const { return gamepads_.padsOpen(); }

 private:
  void takeFocus(bool windowOpen);
  void markModifiersHeld(std::uint16_t modifiers);
  void loseFocus();

  bool hasFocus_ = true;
  bool inputSinceSnapshot_ = false;    // events handled since the last readKeyboard()
  KeyPresses pressedSinceSnapshot_{};  // by the keyboard and the pads
  MouseQueue mouseEvents_;
  bool textInput_ = false;
  std::string typed_;     // UTF-8, since the last takeTypedText()
  SdlGamepads gamepads_;  // read as the keys and the mouse above
};

}  // namespace tromml::platform
