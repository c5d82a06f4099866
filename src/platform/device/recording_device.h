// A device that plays through another one and writes down every tick count and every
// keyboard, mouse, typed-text and clipboard answer the game gets, and the level the editor
// opened, in the input recording format
// (input_recording.h). Everything else passes straight through.
//
// The recording is written into a new file beside the named one ("NAME.part-" and six
// letters, NAME cut short where a name would grow too long), which finish() puts in its
// place, with the mode of the file it replaces, only when the whole recording was written;
// a game that never finishes (or a write that fails) leaves the named file as it was. What
// was recorded goes to the disk once a recorded second, so a game that cannot end at all
// leaves all but its last second in the new file; the next recording to the same name
// says where such files are.
//
// Made by main() for --record around the SDL device, and by tests around the headless one.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/device/forwarding_device.h"
#include "platform/device/input_recording.h"

namespace tromml::platform {

class RecordingDevice final : public ForwardingDevice {
 public:
  // Records for the file at path, which must be a regular file or not exist yet, a game
  // started as `session` says; ok() tells whether recording could begin, error() why not.
  RecordingDevice(Device& inner, const std::string& path, const RecordedSession& session = {});
  // Removes the unfinished recording, unless finish() put it in place.
  ~RecordingDevice() override;
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  bool readKeyboard(bool (&down)[kKeyCount]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  bool mouseActive() override;
  std::string takeTypedText() override;
  // What a paste gives, cut to what a recording holds.
  std::string clipboardText() override;
  // Writes the level opened down, for the replay to check.
  bool openedAsRecorded(std::uint32_t size, std::uint32_t crc) override;

  // Flushes what was recorded, then shuts the inner device down.
  void shutdown() override;

  // Closes the recording and puts it in place of the named file. False, with error() set
  // and the named file as it was, when any of it could not be written.
  bool finish();

 private:
  // The inner device's clock, each tick count it answers written down.
  class RecordedClock final : public Clock {
   public:
    RecordedClock(Device& inner, RecordingDevice& recorder) : inner_(inner), recorder_(recorder) {}
    std::uint32_t ticks() override;
    void sleep(std::uint32_t ms) override { inner_.sleep(ms); }
    void waitForInput(std::uint32_t untilTick) override { inner_.waitForInput(untilTick); }

   private:
    Device& inner_;
    RecordingDevice& recorder_;
  };

  // Writes a text answer down, cut to what the recording holds, and returns what was written.
  std::string recordedText(InputRecord::Kind kind, const std::string& text, std::size_t maxBytes);
  // Once a recorded second, what was recorded goes to the disk.
  void flushEverySecond(std::uint32_t recordedTicks);

  std::string error_;  // first: the members after it may set it while they are made
  std::string path_;
  std::string partPath_;  // the file being written; empty once finished or never made
  std::ofstream out_;
  InputRecordWriter writer_;
  int syncFd_ = -1;  // the part file once more, for fdatasync
  bool flushedOnce_ = false;
  std::uint32_t flushedAt_ = 0;  // the recorded tick of the last flush
  RecordedClock clock_;
};

}  // namespace tromml::platform
