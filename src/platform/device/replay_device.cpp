/*
 * Answers the game from the recording in strict order: each answering method names the record kind
 * it expects, and nextOf() takes one record and checks that it matches. The game must therefore
 * ask in the recorded order, as one mismatch ends the replay for good. From then on nextOf()
 * refuses at once, which keeps the first problem_, and callers fall back to old or empty answers.
 */
#include "platform/device/replay_device.h"

#include <algorithm>
#include <cstdio>

namespace tromml::platform {

namespace {

// "N bytes, CRC-32 0x1234abcd".
std::string levelBytes(std::uint32_t size, std::uint32_t crc) {
  // Eight digits and the terminator; a crc of 0x1a reads 0000001a.
  char hex[9] = {};
  std::snprintf(hex, sizeof hex, "%08x", crc);
  return std::to_string(size) + " bytes, CRC-32 " + hex;
}

}  // namespace

ReplayDevice::ReplayDevice(Device& inner, std::vector<std::uint8_t> recording)
    : ForwardingDevice(inner, clock_), reader_(std::move(recording)) {
  if (!reader_.headerValid()) {
    finished_ = true;
    problem_ = reader_.error();
  }
}

bool ReplayDevice::nextOf(InputRecord::Kind kind, InputRecord& record) {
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
  // With three records, the third call returns true with finished_ already set, so callers go by
  // the return value.
  return true;
}

// Repeats the last count once records run out, 0 if none was ever read.
std::uint32_t ReplayDevice::ReplayClock::ticks() {
  InputRecord record;
  if (replay_.nextOf(InputRecord::Kind::Ticks, record)) replay_.lastTicks_ = record.ticks;
  return replay_.lastTicks_;
}

bool ReplayDevice::readKeyboard(bool (&down)[kKeyCount]) {
  // Past the end the keys stay as last recorded: a key the recording holds down when it
  // ends was never let go, and nothing acts on a release that did not happen.
  InputRecord record;
  if (nextOf(InputRecord::Kind::Keyboard, record)) lastKeyboard_ = record;
  if (lastKeyboard_.answer) std::copy(lastKeyboard_.keys.begin(), lastKeyboard_.keys.end(), std::begin(down));
  return lastKeyboard_.answer;
}

bool ReplayDevice::takeMouseEvent(MouseEvent& event) {
  InputRecord record;
  // A recorded "no event" uses up a record too: two events and then none take three calls.
  if (!nextOf(InputRecord::Kind::MouseEvent, record) || !record.answer) return false;
  event = record.event;
  return true;
}

bool ReplayDevice::mouseActive() {
  InputRecord record;
  return nextOf(InputRecord::Kind::MouseActive, record) && record.answer;
}

bool ReplayDevice::openedAsRecorded(std::uint32_t size, std::uint32_t crc) {
  // Returns before nextOf(), since taking a record here would put an older recording out of step.
  if (reader_.version() < kFirstVersionWithOpenedLevels) return true;
  InputRecord record;
  if (!nextOf(InputRecord::Kind::OpenedLevel, record)) return false;
  if (record.size == size && record.crc == crc) return true;
  // The kind matched, so nextOf() may have left the replay running; differing bytes end it here.
  finished_ = true;
  problem_ = "out of step at record " + std::to_string(reader_.recordsRead()) +
             ": the editor opened another level than the recording edited (" + levelBytes(size, crc) + ", recorded " +
             levelBytes(record.size, record.crc) + "); nothing of it is saved";
  return false;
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
