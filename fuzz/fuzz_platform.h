// The headless platform every reader's fuzzer feeds its input through: made once per
// process (with the screen open, as at start-up) and kept across inputs. Its device keeps
// no record of message boxes or sounds, so millions of inputs cost no growing memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/device/forwarding_device.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace tromml::fuzz {

// The headless device's clock without its count of sleeps, which millions of inputs would
// run past its range.
class QuietClock final : public platform::Clock {
 public:
  explicit QuietClock(platform::HeadlessDevice& headless) : headless_(headless) {}
  std::uint32_t ticks() override { return headless_.ticks(); }
  void sleep(std::uint32_t ms) override { headless_.advance(ms); }
  void waitForInput(std::uint32_t untilTick) override { headless_.waitForInput(untilTick); }

 private:
  platform::HeadlessDevice& headless_;
};

// The headless device with the game's messages and sounds dropped.
class QuietDevice final : public platform::ForwardingDevice {
 public:
  explicit QuietDevice(platform::HeadlessDevice& headless) : ForwardingDevice(headless, clock_), clock_(headless) {}
  bool createSound(platform::SoundHandle, std::span<const std::uint8_t>) override { return true; }
  void playSound(platform::SoundHandle) override {}
  void freeSound(platform::SoundHandle) override {}
  void messageBox(const std::string&, const std::string&, platform::MessageIcon) override {}
  void shutdown() override {}

 private:
  QuietClock clock_;
};

inline platform::Platform& fuzzPlatform() {
  static platform::HeadlessDevice headless;
  static QuietDevice device(headless);
  static platform::Platform& instance = []() -> platform::Platform& {
    static platform::Platform made(device);
    made.initBaseServices();
    made.initSprites();
    made.initSound();
    made.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, "fuzz");
    // Text drawn once before the first input: the font library's one-time set-up is not
    // the readers' doing, and would otherwise count against the first input drawn.
    made.startDrawing(platform::DrawTarget::backBuffer());
    made.drawText(0, 0, "Tromml", 0);
    made.stopDrawing();
    // Released before the leak check at exit, as the game releases it when it quits.
    std::atexit([] { made.shutdownPlatform(); });
    return made;
  }();
  return instance;
}

inline std::span<const std::uint8_t> inputBytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }

}  // namespace tromml::fuzz

// The platform is made before the first input, so its one-time allocations (the font
// library's configuration among them) are never taken for an input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tromml::fuzz::fuzzPlatform();
  return 0;
}
