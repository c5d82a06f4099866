/*
 * Every answer here is the next record of one shared stream, taken through nextOf(), so the game
 * must ask in the order it was recorded. A record of another kind ends the replay instead of being
 * skipped, and each caller then gives its own idle answer.
 */
#include "platform/device/replay_device.h"

#include <algorithm>

namespace tromml::platform {

// The base is built before clock_, so until then it can only hold the reference.
ReplayDevice::ReplayDevice(Device& inner, std::vector<std::uint8_t> recording)
    : ForwardingDevice(inner, clock_), reader_(std::move(recording)) {
  if (!reader_.headerValid()) {
    finished_ = true;
    problem_ = reader_.error();
  }
}

bool ReplayDevice::nextOf(InputRecord::Kind kind, InputRecord& record) {
  // Asking again after the end stops here, so problem_ keeps what it held, empty after a complete
  // replay.
  if (finished_) return false;
  if (!reader_.next(record)) {
    finished_ = true;
    problem_ = reader_.error();
    return false;
  }
  if (record.kind != kind) {
    finished_ = true;
    problem_ = "out of step at record " + std::to_string(reader_.recordsRead()) + ": the game asked for " +
               kindName(kind) + ", the recording holds " + kindName(record.kind);
    return false;
  }
  // The last record answered: the replay is over, though this answer still counts.
  if (reader_.atEnd()) finished_ = true;
  return true;
}

std::uint32_t ReplayDevice::ReplayClock::ticks() {
  InputRecord record;
  // Without a record the last count repeats: after 100 and 116 it stays 116.
  if (replay_.nextOf(InputRecord::Kind::Ticks, record)) replay_.lastTicks_ = record.ticks;
  return replay_.lastTicks_;
}

bool ReplayDevice::readKeyboard(bool (&down)[256]) {
  InputRecord record;
  if (!nextOf(InputRecord::Kind::Keyboard, record)) {
    // Succeeds with every key up, releasing held ones; a recorded refusal returns false and leaves
    // down untouched.
    std::fill(std::begin(down), std::end(down), false);
    return true;
  }
  if (record.answer) std::copy(record.keys.begin(), record.keys.end(), std::begin(down));
  return record.answer;
}

bool ReplayDevice::takeMouseEvent(MouseEvent& event) {
  InputRecord record;
  if (!nextOf(InputRecord::Kind::MouseEvent, record) || !record.answer) return false;
  event = record.event;
  return true;
}

bool ReplayDevice::mouseActive() {
  InputRecord record;
  return nextOf(InputRecord::Kind::MouseActive, record) && record.answer;
}

std::string ReplayDevice::takeTypedText() {
  InputRecord record;
  return nextOf(InputRecord::Kind::TypedText, record) ? record.text : std::string();
}

std::string ReplayDevice::clipboardText() {
  InputRecord record;
  return nextOf(InputRecord::Kind::Clipboard, record) ? record.text : std::string();
}

}  // namespace tromml::platform
