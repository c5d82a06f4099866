// The device in a browser page: the SDL device underneath, with every wait handed back to
// the page. A page's script must return to the browser for a frame to be shown and for keys,
// clicks and sound to be delivered, so the game's waits become yields (emscripten's
// asyncify unwinds the game's stack and resumes it when the time is up), and each
// presented frame yields once. The game's ticks and the order of its calls stay as they are.
// The page's own controls (taps, swipes, on-screen buttons) reach the game through it as
// clicks and keys (page_input.h). It tells the page about frames presented and sounds
// started; only the page's probe (web/probe.js, on with ?probe) listens. Its clipboard is
// the page's: a copy goes to the browser's clipboard where the browser allows it (the page
// shows the text to copy by hand where it does not), and a paste gives what the player last
// pasted into the page (or the game last copied).
//
// Made by the browser's main() (app/main_web.cpp) around the SDL device.
#pragma once

#include <string>
#include <utility>

#include "platform/device/forwarding_device.h"
#include "platform/web/page_input.h"

namespace tromml::platform {

// The SDL device's ticks, with its sleeps and waits made as yields to the page; a wait
// for input also ends on input from the page's controls.
class PageClock final : public Clock {
 public:
  PageClock(Clock& inner, const PageInput& input) : inner_(inner), input_(input) {}

  std::uint32_t ticks() override { return inner_.ticks(); }
  void sleep(std::uint32_t ms) override;
  void waitForInput(std::uint32_t untilTick) override;

 private:
  Clock& inner_;
  const PageInput& input_;
};

class PageDevice final : public ForwardingDevice {
 public:
  explicit PageDevice(Device& inner) : ForwardingDevice(inner, clock_), clock_(inner, input_) {}

  // The page's controls: a click, a press held, dragged and let go, a key pressed and let go.
  void click(int x, int y, int button) { input_.click(x, y, button); }
  void press(int x, int y, int button) { input_.press(x, y, button); }
  void dragTo(int x, int y) { input_.dragTo(x, y); }
  void release() { input_.release(); }
  void pressKey(int pcScanCode) { input_.pressKey(pcScanCode); }
  // What the player pasted into the page (UTF-8), for the game's next paste.
  void pasted(std::string utf8) { clipboard_ = std::move(utf8); }

  void present() override;
  void playSound(SoundHandle handle) override;
  bool readKeyboard(bool (&down)[kKeyCount]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  std::string clipboardText() override { return clipboard_; }
  void setClipboardText(const std::string& utf8) override;

 private:
  PageInput input_;
  std::string clipboard_;
  PageClock clock_;
};

}  // namespace tromml::platform
