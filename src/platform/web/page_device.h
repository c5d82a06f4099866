// The device in a browser page: the SDL device underneath, with every wait handed back to
// the page. A page's script must return to the browser for a frame to be shown and for keys,
// clicks and sound to be delivered, so the game's waits become yields (emscripten's
// asyncify unwinds the game's stack and resumes it when the time is up), and each
// presented frame yields once. The game's ticks and the order of its calls stay as they are.
// It also tells the page about frames presented and sounds started, for the page's checks.
//
// Made by the browser's main() (app/main_web.cpp) around the SDL device.
#pragma once

#include "platform/device/forwarding_device.h"

namespace tromml::platform {

// The SDL device's ticks, with its sleeps and waits made as yields to the page.
class PageClock final : public Clock {
 public:
  explicit PageClock(Clock& inner) : inner_(inner) {}

  std::uint32_t ticks() override { return inner_.ticks(); }
  void sleep(std::uint32_t ms) override;
  void waitForInput(std::uint32_t untilTick) override;

 private:
  Clock& inner_;
};

class PageDevice final : public ForwardingDevice {
 public:
  explicit PageDevice(Device& inner) : ForwardingDevice(inner, clock_), clock_(inner) {}

  void present() override;
  void playSound(SoundHandle handle) override;

 private:
  PageClock clock_;
};

}  // namespace tromml::platform
