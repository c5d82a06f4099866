// A device that hands every call to another one. Wrappers (recording, replay, test and
// fuzz devices) derive from it and override only what they change.
#pragma once

#include <string>

#include "platform/device/device.h"

namespace tromml::platform {

class ForwardingDevice : public Device {
 public:
  explicit ForwardingDevice(Device& inner) : inner_(inner) {}

  bool initVideo() override { return inner_.initVideo(); }
  bool initKeyboard() override { return inner_.initKeyboard(); }
  bool initMouse() override { return inner_.initMouse(); }
  bool initSound() override { return inner_.initSound(); }
  std::string lastError() const override { return inner_.lastError(); }

  bool openScreen(int width, int height, const std::string& title) override {
    return inner_.openScreen(width, height, title);
  }
  FrameBuffer backBuffer() override { return inner_.backBuffer(); }
  void present() override { inner_.present(); }
  bool showAgain() override { return inner_.showAgain(); }

  bool readKeyboard(bool (&down)[256]) override { return inner_.readKeyboard(down); }
  bool takeMouseEvent(MouseEvent& event) override { return inner_.takeMouseEvent(event); }
  bool mouseActive() override { return inner_.mouseActive(); }

  std::uint32_t ticks() override { return inner_.ticks(); }
  void sleep(std::uint32_t ms) override { inner_.sleep(ms); }
  void waitForInput(std::uint32_t untilTick) override { inner_.waitForInput(untilTick); }

  bool createSound(SoundHandle handle, std::span<const std::uint8_t> wave) override {
    return inner_.createSound(handle, wave);
  }
  void playSound(SoundHandle handle) override { inner_.playSound(handle); }
  void freeSound(SoundHandle handle) override { inner_.freeSound(handle); }

  void messageBox(const std::string& title, const std::string& text, MessageIcon icon) override {
    inner_.messageBox(title, text, icon);
  }
  void shutdown() override { inner_.shutdown(); }

 protected:
  Device& inner() { return inner_; }

 private:
  Device& inner_;
};

}  // namespace tromml::platform
