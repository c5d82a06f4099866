// A device that answers the game's tick counts, its keyboard and mouse questions, its typed
// text and its clipboard from an input recording, and passes everything else (screen,
// sound, sleeping, message boxes) to another device: the headless one for a quick replay,
// the SDL one to watch it.
//
// When the recording runs out, or the game asks something the recording did not expect
// (the game or its data changed since, or the editor opened a level of other bytes than
// the recorded session did), the replay is over: finished() turns true and the device
// answers with a still clock, the keys held as the recording last had them (so no key is
// let go that the recording does not let go) and no mouse. Made by the replay runner and
// tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/forwarding_device.h"
#include "platform/device/input_recording.h"

namespace tromml::platform {

class ReplayDevice final : public ForwardingDevice {
 public:
  ReplayDevice(Device& inner, std::vector<std::uint8_t> recording);

  // True once the recording has nothing more to answer with (or never had).
  bool finished() const { return finished_; }
  // Empty when the game asked exactly what was recorded, to the end; else why it stopped.
  const std::string& problem() const { return problem_; }
  std::size_t recordsPlayed() const { return reader_.recordsRead(); }
  bool headerValid() const { return reader_.headerValid(); }
  // What the recorded game started as.
  const RecordedSession& session() const { return reader_.session(); }

  bool readKeyboard(bool (&down)[kKeyCount]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  bool mouseActive() override;
  std::string takeTypedText() override;
  std::string clipboardText() override;
  // False, and the replay out of step, when the recording opened a level of other bytes
  // (or holds something else here); true for a recording older than such checks.
  bool openedAsRecorded(std::uint32_t size, std::uint32_t crc) override;

 private:
  // The recording's tick counts. Sleeps pass to the inner device, so a replay watched on
  // the SDL device keeps the game's pace; a wait for input has nothing to wait for, as no
  // tick of the inner device's clock is one of the recording's.
  class ReplayClock final : public Clock {
   public:
    explicit ReplayClock(ReplayDevice& replay) : replay_(replay) {}
    std::uint32_t ticks() override;
    void sleep(std::uint32_t ms) override { replay_.inner().sleep(ms); }
    void waitForInput(std::uint32_t /*untilTick*/) override {}

   private:
    ReplayDevice& replay_;
  };

  // The next record if it is of the kind asked for; false (and the replay over) otherwise.
  bool nextOf(InputRecord::Kind kind, InputRecord& record);

  InputRecordReader reader_;
  bool finished_ = false;
  std::string problem_;
  std::uint32_t lastTicks_ = 0;
  InputRecord lastKeyboard_{InputRecord::Kind::Keyboard, 0, true, {}, {}, {}};  // no key held before the first
  ReplayClock clock_{*this};
};

}  // namespace tromml::platform
