/*
 * Each input question goes to the inner device first, and its answer is written as one record of
 * the matching kind before the game gets it, so the file keeps the order of questions that a
 * replay must meet again.
 */
#include "platform/recording_device.h"

#include <algorithm>

namespace tromml::platform {

// out_ must stay declared before writer_, since the writer is built on the stream.
RecordingDevice::RecordingDevice(Device& inner, const std::string& path)
    : ForwardingDevice(inner), out_(path, std::ios::binary | std::ios::trunc), writer_(out_) {}

std::uint32_t RecordingDevice::ticks() {
  InputRecord record;
  record.kind = InputRecord::Kind::Ticks;
  record.ticks = inner().ticks();
  writer_.write(record);
  return record.ticks;
}

bool RecordingDevice::readKeyboard(bool (&down)[256]) {
  InputRecord record;
  record.kind = InputRecord::Kind::Keyboard;
  record.answer = inner().readKeyboard(down);
  // On a false answer the record keeps its default keys, whatever down holds.
  if (record.answer) std::copy(std::begin(down), std::end(down), record.keys.begin());
  writer_.write(record);
  return record.answer;
}

bool RecordingDevice::takeMouseEvent(MouseEvent& event) {
  InputRecord record;
  record.kind = InputRecord::Kind::MouseEvent;
  record.answer = inner().takeMouseEvent(event);
  if (record.answer) record.event = event;
  // False answers are recorded too: two queued events read until none is left give three records,
  // true, true, false.
  writer_.write(record);
  return record.answer;
}

bool RecordingDevice::mouseActive() {
  InputRecord record;
  record.kind = InputRecord::Kind::MouseActive;
  record.answer = inner().mouseActive();
  writer_.write(record);
  return record.answer;
}

void RecordingDevice::shutdown() {
  // Only flushes; the stream stays open until the device is destroyed.
  out_.flush();
  inner().shutdown();
}

}  // namespace tromml::platform
