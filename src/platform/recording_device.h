// A device that plays through another one and writes down every tick count and every
// keyboard and mouse answer the game gets, in the input recording format
// (input_recording.h). Everything else passes straight through.
//
// Made by main() for --record around the SDL device, and by tests around the headless one.
#pragma once

#include <fstream>
#include <string>

#include "platform/device.h"
#include "platform/input_recording.h"

namespace tromml::platform {

class RecordingDevice final : public Device {
 public:
  // Records into the file at path (made anew); ok() tells whether it could be opened.
  RecordingDevice(Device& inner, const std::string& path);

  bool ok() const { return static_cast<bool>(out_); }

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

  bool readKeyboard(bool (&down)[256]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  bool mouseActive() override;

  std::uint32_t ticks() override;
  void sleep(std::uint32_t ms) override { inner_.sleep(ms); }

  bool createSound(SoundHandle handle, std::span<const std::uint8_t> wave) override {
    return inner_.createSound(handle, wave);
  }
  void playSound(SoundHandle handle) override { inner_.playSound(handle); }
  void freeSound(SoundHandle handle) override { inner_.freeSound(handle); }

  void messageBox(const std::string& title, const std::string& text, MessageIcon icon) override {
    inner_.messageBox(title, text, icon);
  }

  // Finishes the file, then shuts the inner device down.
  void shutdown() override;

 private:
  Device& inner_;
  std::ofstream out_;
  InputRecordWriter writer_;
};

}  // namespace tromml::platform
