// A device that answers the game's tick counts and its keyboard and mouse questions from an
// input recording, and passes everything else (screen, sound, sleeping, message boxes) to
// another device: the headless one for a quick replay, the SDL one to watch it.
//
// When the recording runs out, or the game asks something the recording did not expect
// (the game or its data changed since), the replay is over: finished() turns true and the
// device answers with a still clock, no keys and no mouse. Made by the replay runner and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/input_recording.h"

namespace tromml::platform {

class ReplayDevice final : public Device {
 public:
  ReplayDevice(Device& inner, std::vector<std::uint8_t> recording);

  // True once the recording has nothing more to answer with (or never had).
  bool finished() const { return finished_; }
  // Empty when the game asked exactly what was recorded, to the end; else why it stopped.
  const std::string& problem() const { return problem_; }
  std::size_t recordsPlayed() const { return reader_.recordsRead(); }
  bool headerValid() const { return reader_.headerValid(); }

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
  void shutdown() override { inner_.shutdown(); }

 private:
  // The next record if it is of the kind asked for; false (and the replay over) otherwise.
  bool nextOf(InputRecord::Kind kind, InputRecord& record);

  Device& inner_;
  InputRecordReader reader_;
  bool finished_ = false;
  std::string problem_;
  std::uint32_t lastTicks_ = 0;
};

}  // namespace tromml::platform
