// The one seam with two implementations: the SDL device that a player sees and hears,
// and the headless device that tests and replays drive frame by frame.
// Everything the game needs from the operating system passes through here;
// the Platform facade (platform.h) owns the pure parts and calls a Device.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/device/clock.h"
#include "platform/types.h"

namespace tromml::platform {

// Memory the frame is composed into. Valid from backBuffer() until present().
struct FrameBuffer {
  Pixel* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0;
  int height = 0;
};

// A rectangle of the frame: columns [x, x + w), rows [y, y + h).
struct FrameRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool operator==(const FrameRect&) const = default;
};

struct MouseEvent {
  enum class Kind { Motion, ButtonDown, ButtonUp };
  Kind kind = Kind::Motion;
  int dx = 0;
  int dy = 0;
  int button = 0;  // 1 left, 2 right, 3 middle
};

class Device : public Clock {
 public:
  virtual ~Device() = default;

  // Services. Each returns false when the service cannot be had; lastError() says why.
  virtual bool initVideo() = 0;
  virtual bool initKeyboard() = 0;
  virtual bool initMouse() = 0;
  virtual bool initSound() = 0;
  virtual std::string lastError() const = 0;

  // Opens the 1024 x 768 picture with the window title; false when it cannot.
  virtual bool openScreen(int width, int height, const std::string& title) = 0;
  // The memory the next frame is composed into; stays valid until present().
  // Its contents are what the last composition left there.
  virtual FrameBuffer backBuffer() = 0;
  // Handles pending window messages, then shows the composed frame without waiting.
  // Presents nothing while the screen is lost (the player switched away).
  virtual void present() = 0;
  // Said before present(): only these rectangles of the back buffer differ from the frame
  // presented last, so a device that copies the frame elsewhere to show it may copy just
  // them. Without it, present() takes the whole back buffer.
  virtual void changedBeforePresent(std::span<const FrameRect> changed) { (void)changed; }
  // For a frame equal to the last one presented: handles pending window messages like
  // present() and answers true when the screen still shows that frame, so it need be
  // neither composed nor presented again. False when it must be: nothing presented yet,
  // the screen lost, or the window exposed, resized or switched to or from full screen.
  virtual bool showAgain() = 0;

  // Copies the state of the 256 keys (by PC scan code) into down.
  // False while the keyboard is lost; down is then left alone.
  virtual bool readKeyboard(bool (&down)[kKeyCount]) = 0;
  // Takes the oldest pending mouse event. False when none is pending.
  virtual bool takeMouseEvent(MouseEvent& event) = 0;
  // False while the screen is not active; the mouse is let go meanwhile.
  virtual bool mouseActive() = 0;
  // Typed text is read only while it is on (off when the screen opens): the characters
  // the keyboard's layout and input method give, as the player sees them on the keys.
  // The keys are read as before meanwhile.
  virtual void textInput(bool on) = 0;
  // The text typed since the last call while text input was on, as UTF-8; "" when none.
  virtual std::string takeTypedText() = 0;
  // The system's clipboard as UTF-8 text: what a paste gives ("" when it holds no text),
  // and a text put there as a copy puts it.
  virtual std::string clipboardText() = 0;
  virtual void setClipboardText(const std::string& utf8) = 0;
  // The level the editor opened to change, by its size and CRC-32: a recording device
  // writes them down, and a replay device answers false when its recording opened a
  // level of other bytes (the replay is then out of step), so a replay never edits other
  // work than it recorded. Every other device has nothing to compare with and answers true.
  virtual bool openedAsRecorded(std::uint32_t size, std::uint32_t crc) {
    (void)size;
    (void)crc;
    return true;
  }

  // The clock (ticks, sleep, waitForInput) comes from Clock.

  // Sounds, by the platform's sound handle. createSound gets a checked RIFF WAVE file.
  virtual bool createSound(SoundHandle handle, std::span<const std::uint8_t> wave) = 0;
  virtual void playSound(SoundHandle handle) = 0;
  virtual void freeSound(SoundHandle handle) = 0;

  // A modal box with an OK button; returns when it is closed.
  virtual void messageBox(const std::string& title, const std::string& text, MessageIcon icon) = 0;

  // Lets go of everything the device holds (sounds, screen, input).
  virtual void shutdown() = 0;
};

}  // namespace tromml::platform
