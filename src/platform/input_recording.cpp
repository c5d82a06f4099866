/*
 * Stores the game's answers about ticks, keyboard and mouse as a flat byte stream and reads them
 * back. The writer puts out a magic and a two-byte version, then for each record a kind byte and a
 * payload whose length depends on the kind and, except for ticks, on an answer byte. The reader
 * holds the whole recording in memory, checks the header while it is constructed, and hands out
 * records one at a time through next. Its first error sticks and ends the reading. Nothing in the
 * stream marks record lengths, so write and next must agree byte for byte.
 */
#include "platform/input_recording.h"

#include <algorithm>
#include <cstring>

namespace tromml::platform {

namespace {

constexpr std::size_t kKeyBytes = 32;  // 256 keys, one bit each

// Shifting fixes the order whatever the host's own byte order is: 0x01020304 goes out as 04 03 02
// 01.
void putU32(std::ostream& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value & 0xFFu), static_cast<char>((value >> 8) & 0xFFu),
                         static_cast<char>((value >> 16) & 0xFFu), static_cast<char>((value >> 24) & 0xFFu)};
  out.write(bytes, 4);
}

// The caller provides four readable bytes. Each is widened to unsigned before its shift, so a high
// top byte never lands in the sign bit of an int.
std::uint32_t getU32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Motion deltas are stored as 32-bit two's complement.
std::uint32_t fromSigned(int value) { return static_cast<std::uint32_t>(value); }
// Undoes fromSigned without leaving the range of int: 0xFFFFFFFE has the complement 1, giving -1 -
// 1 = -2, and 0x80000000 gives -2147483647 - 1, the lowest int.
int toSigned(std::uint32_t value) {
  return value <= 0x7FFFFFFFu ? static_cast<int>(value) : -static_cast<int>(~value) - 1;
}

// These values are part of the file format and independent of how MouseEvent::Kind is numbered.
// The range check in next relies on kButtonUp being the highest.
constexpr std::uint8_t kMotion = 0;
constexpr std::uint8_t kButtonDown = 1;
constexpr std::uint8_t kButtonUp = 2;

std::uint8_t eventKindByte(MouseEvent::Kind kind) {
  switch (kind) {
    case MouseEvent::Kind::ButtonDown:
      return kButtonDown;
    case MouseEvent::Kind::ButtonUp:
      return kButtonUp;
    default:
      return kMotion;
  }
}

}  // namespace

const char* kindName(InputRecord::Kind kind) {
  switch (kind) {
    case InputRecord::Kind::Ticks:
      return "a tick count";
    case InputRecord::Kind::Keyboard:
      return "the keyboard";
    case InputRecord::Kind::MouseEvent:
      return "a mouse event";
    case InputRecord::Kind::MouseActive:
      return "whether the mouse is active";
  }
  return "something unknown";
}

// --- writing -----------------------------------------------------------------------------

InputRecordWriter::InputRecordWriter(std::ostream& out) : out_(out) {
  // The header goes out at once, so a recording without a single record is still one the reader
  // accepts.
  out_.write(kInputRecordMagic, sizeof(kInputRecordMagic));
  const char version[2] = {static_cast<char>(kInputRecordVersion & 0xFFu), static_cast<char>(kInputRecordVersion >> 8)};
  out_.write(version, 2);
}

void InputRecordWriter::write(const InputRecord& record) {
  // The enum's own value is the byte in the file, so renumbering InputRecord::Kind would change
  // what old recordings mean.
  out_.put(static_cast<char>(record.kind));
  switch (record.kind) {
    case InputRecord::Kind::Ticks:
      putU32(out_, record.ticks);
      break;
    case InputRecord::Kind::Keyboard: {
      out_.put(record.answer ? 1 : 0);
      if (!record.answer) break;
      char bits[kKeyBytes] = {};
      for (std::size_t code = 0; code < record.keys.size(); ++code) {
        // Key 30 lands in byte 3, bit 6 (30 / 8 and 30 % 8); next unpacks with the same
        // arithmetic.
        if (record.keys[code]) bits[code / 8] = static_cast<char>(bits[code / 8] | (1 << (code % 8)));
      }
      out_.write(bits, kKeyBytes);
      break;
    }
    case InputRecord::Kind::MouseEvent:
      out_.put(record.answer ? 1 : 0);
      if (!record.answer) break;
      out_.put(static_cast<char>(eventKindByte(record.event.kind)));
      putU32(out_, fromSigned(record.event.dx));
      putU32(out_, fromSigned(record.event.dy));
      // The button has one byte in the file, so -1 is stored as 0 and 300 as 255 instead of
      // wrapping.
      out_.put(static_cast<char>(std::clamp(record.event.button, 0, 255)));
      break;
    case InputRecord::Kind::MouseActive:
      out_.put(record.answer ? 1 : 0);
      break;
  }
}

// --- reading -----------------------------------------------------------------------------

InputRecordReader::InputRecordReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  std::uint8_t header[sizeof(kInputRecordMagic) + 2] = {};
  if (!take(header)) {
    fail("too short to be an input recording");
    return;
  }
  if (std::memcmp(header, kInputRecordMagic, sizeof(kInputRecordMagic)) != 0) {
    fail("not an input recording");
    return;
  }
  // Indexes 8 and 9 are right only while the magic is eight bytes long.
  const unsigned version = header[8] | (static_cast<unsigned>(header[9]) << 8);
  if (version != kInputRecordVersion) {
    fail("input recording of version " + std::to_string(version) + "; this game reads version " +
         std::to_string(kInputRecordVersion));
  }
}

bool InputRecordReader::fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  return false;
}

// All or nothing: when too few bytes are left, offset_ stays put. Comparing with the remainder
// avoids a sum that could overflow.
bool InputRecordReader::take(std::span<std::uint8_t> into) {
  if (bytes_.size() - offset_ < into.size()) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), into.size(), into.begin());
  offset_ += into.size();
  return true;
}

// False means a clean end or an error, and only an error fills error_. The caller's record is
// assigned after a complete parse, so a failure leaves it untouched.
bool InputRecordReader::next(InputRecord& record) {
  if (!error_.empty() || offset_ == bytes_.size()) return false;
  const std::string where = "record " + std::to_string(recordsRead_ + 1);
  std::uint8_t kind[1] = {};
  // Needs no check, since the test above left at least one byte.
  take(kind);
  InputRecord read;
  std::uint8_t answer[1] = {};
  switch (kind[0]) {
    case static_cast<std::uint8_t>(InputRecord::Kind::Ticks): {
      read.kind = InputRecord::Kind::Ticks;
      std::uint8_t value[4] = {};
      if (!take(value)) return fail(where + " is cut short");
      read.ticks = getU32(value);
      break;
    }
    case static_cast<std::uint8_t>(InputRecord::Kind::Keyboard): {
      read.kind = InputRecord::Kind::Keyboard;
      if (!take(answer) || answer[0] > 1) return fail(where + " is cut short or bad");
      read.answer = answer[0] == 1;
      if (!read.answer) break;
      std::uint8_t bits[kKeyBytes] = {};
      if (!take(bits)) return fail(where + " is cut short");
      for (std::size_t code = 0; code < read.keys.size(); ++code) read.keys[code] = (bits[code / 8] >> (code % 8) & 1) != 0;
      break;
    }
    case static_cast<std::uint8_t>(InputRecord::Kind::MouseEvent): {
      read.kind = InputRecord::Kind::MouseEvent;
      if (!take(answer) || answer[0] > 1) return fail(where + " is cut short or bad");
      read.answer = answer[0] == 1;
      if (!read.answer) break;
      // Laid out as kind at 0, dx at 1 to 4, dy at 5 to 8 and button at 9.
      std::uint8_t event[10] = {};
      if (!take(event)) return fail(where + " is cut short");
      // With larger values refused here, the last branch below can only mean kMotion.
      if (event[0] > kButtonUp) return fail(where + " has an unknown mouse event");
      read.event.kind = event[0] == kButtonDown ? MouseEvent::Kind::ButtonDown
                        : event[0] == kButtonUp ? MouseEvent::Kind::ButtonUp
                                                : MouseEvent::Kind::Motion;
      read.event.dx = toSigned(getU32(event + 1));
      read.event.dy = toSigned(getU32(event + 5));
      read.event.button = event[9];
      break;
    }
    case static_cast<std::uint8_t>(InputRecord::Kind::MouseActive):
      read.kind = InputRecord::Kind::MouseActive;
      if (!take(answer) || answer[0] > 1) return fail(where + " is cut short or bad");
      read.answer = answer[0] == 1;
      break;
    default:
      return fail(where + " is of an unknown kind");
  }
  record = read;
  ++recordsRead_;
  return true;
}

}  // namespace tromml::platform
