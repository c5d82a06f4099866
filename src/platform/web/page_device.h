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

class PageDevice final : public ForwardingDevice {
 public:
  explicit PageDevice(Device& inner) : ForwardingDevice(inner) {}

  void present() override;
  void sleep(std::uint32_t ms) override;
  void waitForInput(std::uint32_t untilTick) override;
  void playSound(SoundHandle handle) override;
};

}  // namespace tromml::platform
