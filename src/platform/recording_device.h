// A device that plays through another one and writes down every tick count and every
// keyboard and mouse answer the game gets, in the input recording format
// (input_recording.h). Everything else passes straight through.
//
// Made by main() for --record around the SDL device, and by tests around the headless one.
#pragma once

#include <fstream>
#include <string>

#include "platform/forwarding_device.h"
#include "platform/input_recording.h"

namespace tromml::platform {

class RecordingDevice final : public ForwardingDevice {
 public:
  // Records into the file at path (made anew); ok() tells whether it could be opened.
  RecordingDevice(Device& inner, const std::string& path);

  bool ok() const { return static_cast<bool>(out_); }

  bool readKeyboard(bool (&down)[256]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  bool mouseActive() override;
  std::uint32_t ticks() override;

  // Finishes the file, then shuts the inner device down.
  void shutdown() override;

 private:
  std::ofstream out_;
  InputRecordWriter writer_;
};

}  // namespace tromml::platform
