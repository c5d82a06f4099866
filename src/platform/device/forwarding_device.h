// A device that hands every call to another one. Wrappers (recording, replay, test and
// fuzz devices) derive from it and override only what they change. The clock is changed
// only whole: a wrapper with a time of its own hands a Clock to the constructor, and its
// ticks, sleeps and waits for input all come from it. They cannot be overridden one by one,
// so no wrapper can answer the time from one clock and wait on another.
#pragma once

#include <string>

#include "platform/device/device.h"

namespace tromml::platform {

class ForwardingDevice : public Device {
 public:
  // Keeps the inner device's time.
  explicit ForwardingDevice(Device& inner) : ForwardingDevice(inner, inner) {}
  // Keeps time by clock. The clock may be a member of the derived device: it is not used
  // before the device is made.
  ForwardingDevice(Device& inner, Clock& clock) : inner_(inner), clock_(clock) {}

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
  void changedBeforePresent(std::span<const FrameRect> changed) override { inner_.changedBeforePresent(changed); }
  bool showAgain() override { return inner_.showAgain(); }

  bool readKeyboard(bool (&down)[kKeyCount]) override { return inner_.readKeyboard(down); }
  bool takeMouseEvent(MouseEvent& event) override { return inner_.takeMouseEvent(event); }
  bool mouseActive() override { return inner_.mouseActive(); }
  void textInput(bool on) override { inner_.textInput(on); }
  std::string takeTypedText() override { return inner_.takeTypedText(); }
  std::string clipboardText() override { return inner_.clipboardText(); }
  void setClipboardText(const std::string& utf8) override { inner_.setClipboardText(utf8); }
  bool openedAsRecorded(std::uint32_t size, std::uint32_t crc) override { return inner_.openedAsRecorded(size, crc); }

  std::uint32_t ticks() final { return clock_.ticks(); }
  void sleep(std::uint32_t ms) final { clock_.sleep(ms); }
  void waitForInput(std::uint32_t untilTick) final { clock_.waitForInput(untilTick); }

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
  Clock& clock_;
};

}  // namespace tromml::platform
