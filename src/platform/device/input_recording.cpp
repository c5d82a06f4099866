/*
 * Turns the answers a game gets from its device into a byte stream and back. The writer puts out a
 * header and then self-contained records, little-endian and without padding. The reader walks a
 * byte vector with one offset, which take() and takeText() move on only past bytes that are really
 * there. Both sides look up the same table of kinds to know whether an answer byte follows, so
 * their switches over the kind must stay mirror images. The reader's first failure is kept in
 * error_, and from then on next() gives no more records.
 */
#include "platform/device/input_recording.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"
#include "platform/types.h"

namespace tromml::platform {

namespace {

// Whole bytes only: kKeyCount has to stay a multiple of 8, or the bits of the last codes would
// fall past the array.
constexpr std::size_t kKeyBytes = kKeyCount / 8;  // one bit each

void put(std::ostream& out, std::span<const std::uint8_t> bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Motion deltas are stored as 32-bit two's complement.
std::uint32_t fromSigned(int value) { return static_cast<std::uint32_t>(value); }
// Undoes fromSigned without converting an out-of-range value or overflowing: 0xFFFFFFFF has the
// complement 0 and gives -0 - 1 = -1, and 0x80000000 gives -2147483647 - 1, the lowest int.
int toSigned(std::uint32_t value) {
  return value <= 0x7FFFFFFFu ? static_cast<int>(value) : -static_cast<int>(~value) - 1;
}

// The record kinds a recording holds, and whether a record begins with an answer byte
// (0 or 1) after its kind; a record whose answer is 0 ends there.
struct RecordKind {
  InputRecord::Kind kind;
  bool answered;
};
// A kind left out of this table is refused by the reader and written without its answer byte, so a
// new kind needs a row here as well as a case in write() and takeBody().
constexpr RecordKind kRecordKinds[] = {
    {InputRecord::Kind::Ticks, false},       {InputRecord::Kind::Keyboard, true},
    {InputRecord::Kind::MouseEvent, true},   {InputRecord::Kind::MouseActive, true},
    {InputRecord::Kind::TypedText, false},   {InputRecord::Kind::Clipboard, false},
    {InputRecord::Kind::OpenedLevel, false},
};

// What the game started as, the header's mode byte.
constexpr std::uint8_t kStartedOnMenu = 0;
constexpr std::uint8_t kStartedInEditor = 1;
constexpr std::uint8_t kStartedOnSharedLevel = 2;

// The cut is counted in bytes, and the length written is that of the cut text. Pass the same limit
// that the reader gives takeText() for this field, since a longer length is refused there.
void putText(std::ostream& out, const std::string& text, std::size_t maxBytes) {
  const std::string kept = text.substr(0, maxBytes);
  put(out, le32Bytes(static_cast<std::uint32_t>(kept.size())));
  out.write(kept.data(), static_cast<std::streamsize>(kept.size()));
}

const RecordKind* recordKindOf(std::uint8_t byte) {
  for (const RecordKind& known : kRecordKinds) {
    if (static_cast<std::uint8_t>(known.kind) == byte) return &known;
  }
  return nullptr;
}

bool answered(InputRecord::Kind kind) {
  const RecordKind* known = recordKindOf(static_cast<std::uint8_t>(kind));
  return known != nullptr && known->answered;
}

// The event's kind as stored in the file. The reader refuses bytes above kButtonUp, so that one
// has to stay the highest.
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
    case InputRecord::Kind::TypedText:
      return "the typed text";
    case InputRecord::Kind::Clipboard:
      return "the clipboard";
    case InputRecord::Kind::OpenedLevel:
      return "the level opened to edit";
  }
  return "something unknown";
}

// --- writing -----------------------------------------------------------------------------

InputRecordWriter::InputRecordWriter(std::ostream& out, const RecordedSession& session) : out_(out) {
  out_.write(kInputRecordMagic, sizeof(kInputRecordMagic));
  put(out_, le16Bytes(kInputRecordVersion));
  const bool shared = !session.sharedCode.empty();
  // A shared code wins over the edit flag: with both set, the mode says shared level and the flag
  // is not recorded.
  out_.put(static_cast<char>(shared ? kStartedOnSharedLevel : session.edit ? kStartedInEditor : kStartedOnMenu));
  // The name's length is stored in 16 bits, so the limit must stay below 65536; the present 4096
  // fits.
  const std::string map = session.map.substr(0, kMaxRecordedNameBytes);
  put(out_, le16Bytes(static_cast<std::uint16_t>(map.size())));
  out_.write(map.data(), static_cast<std::streamsize>(map.size()));
  if (shared) putText(out_, session.sharedCode, kMaxRecordedPasteBytes);
}

void InputRecordWriter::write(const InputRecord& record) {
  out_.put(static_cast<char>(record.kind));
  if (answered(record.kind)) {
    out_.put(record.answer ? 1 : 0);
    // A false answer carries no data, so a keyboard that could not be read takes two bytes: the
    // kind and 0.
    if (!record.answer) return;
  }
  switch (record.kind) {
    case InputRecord::Kind::Ticks:
      put(out_, le32Bytes(record.ticks));
      break;
    case InputRecord::Kind::Keyboard: {
      char bits[kKeyBytes] = {};
      for (std::size_t code = 0; code < record.keys.size(); ++code) {
        // Code 30 goes to byte 30 / 8 = 3, bit 30 % 8 = 6, and so sets the value 64 there.
        if (record.keys[code]) bits[code / 8] = static_cast<char>(bits[code / 8] | (1 << (code % 8)));
      }
      out_.write(bits, kKeyBytes);
      break;
    }
    case InputRecord::Kind::MouseEvent:
      out_.put(static_cast<char>(eventKindByte(record.event.kind)));
      put(out_, le32Bytes(fromSigned(record.event.dx)));
      put(out_, le32Bytes(fromSigned(record.event.dy)));
      // The button has a single byte in the file, so 300 is stored as 255 and -1 as 0 instead of
      // wrapping to another button.
      out_.put(static_cast<char>(std::clamp(record.event.button, 0, 255)));
      break;
    case InputRecord::Kind::MouseActive:
      break;
    case InputRecord::Kind::TypedText:
      putText(out_, record.text, kMaxRecordedTextBytes);
      break;
    case InputRecord::Kind::Clipboard:
      putText(out_, record.text, kMaxRecordedPasteBytes);
      break;
    case InputRecord::Kind::OpenedLevel:
      put(out_, le32Bytes(record.size));
      put(out_, le32Bytes(record.crc));
      break;
  }
}

// --- reading -----------------------------------------------------------------------------

std::string inputRecordStartProblem(std::span<const std::uint8_t> start) {
  if (start.size() < kInputRecordStartBytes) return "too short to be an input recording";
  if (std::memcmp(start.data(), kInputRecordMagic, sizeof(kInputRecordMagic)) != 0) return "not an input recording";
  const std::uint32_t version = readLe16(start, sizeof(kInputRecordMagic));
  if (version < kFirstInputRecordVersion || version > kInputRecordVersion) {
    return "input recording of version " + std::to_string(version) + "; this game reads versions " +
           std::to_string(kFirstInputRecordVersion) + " to " + std::to_string(kInputRecordVersion);
  }
  return "";
}

InputRecordReader::InputRecordReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  std::uint8_t header[kInputRecordStartBytes] = {};
  if (!take(header)) {
    // take() copied nothing, so the empty start is passed just to get the wording for a file that
    // is too short.
    fail(inputRecordStartProblem({}));
    return;
  }
  if (const std::string problem = inputRecordStartProblem(header); !problem.empty()) {
    fail(problem);
    return;
  }
  const std::uint32_t version = readLe16(header, sizeof(kInputRecordMagic));
  version_ = version;
  // A version 1 recording has no session: its records begin right after the version, and session_
  // keeps its defaults.
  if (version >= 2) takeSession(version);
}

bool InputRecordReader::takeSession(std::uint32_t version) {
  std::uint8_t mode[1] = {};
  if (!take(mode)) return fail("the header is cut short");
  // The shared level mode came with version 3, so in a version 2 header the mode byte 2 is
  // unknown.
  const std::uint8_t lastMode = version >= 3 ? kStartedOnSharedLevel : kStartedInEditor;
  if (mode[0] > lastMode) return fail("the game started in an unknown mode (" + std::to_string(mode[0]) + ")");
  session_.edit = mode[0] == kStartedInEditor;
  if (!takeText(2, kMaxRecordedNameBytes, session_.map))
    return fail("the header's level name is cut short or too long");
  // An empty code is refused because the writer uses this mode only when there is a code.
  if (mode[0] == kStartedOnSharedLevel &&
      (!takeText(4, kMaxRecordedPasteBytes, session_.sharedCode) || session_.sharedCode.empty()))
    return fail("the header's shared level is cut short, missing or too long");
  return true;
}

bool InputRecordReader::takeText(std::size_t lengthBytes, std::size_t maxBytes, std::string& text) {
  std::uint8_t length[4] = {};
  if (!take(std::span<std::uint8_t>(length, lengthBytes))) return false;
  const std::size_t size = lengthBytes == 2 ? readLe16(length, 0) : readLe32(length, 0);
  // Compares with the bytes left instead of adding the size to the offset, so a huge length cannot
  // wrap the sum. The subtraction holds because offset_ never passes the end.
  if (size > maxBytes || bytes_.size() - offset_ < size) return false;
  text.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_),
              bytes_.begin() + static_cast<std::ptrdiff_t>(offset_ + size));
  offset_ += size;
  return true;
}

// Keeps the first reason and ignores later ones. The result is always false, so a caller can
// report and return in one statement.
bool InputRecordReader::fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  return false;
}

// All or nothing: with too few bytes left, neither the offset nor the target changes.
bool InputRecordReader::take(std::span<std::uint8_t> into) {
  if (bytes_.size() - offset_ < into.size()) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), into.size(), into.begin());
  offset_ += into.size();
  return true;
}

// Reads into a local record and hands it over only when complete, so the caller's record is
// untouched when this returns false. Records are numbered from 1 in the messages.
bool InputRecordReader::next(InputRecord& record) {
  if (!error_.empty() || offset_ == bytes_.size()) return false;
  const std::string where = "record " + std::to_string(recordsRead_ + 1);
  std::uint8_t kindByte[1] = {};
  // Cannot fail, as the check above made sure that at least one byte is left.
  take(kindByte);
  const RecordKind* kind = recordKindOf(kindByte[0]);
  // The kind of an opened level counts as unknown in recordings older than the version that
  // introduced it.
  const bool known =
      kind != nullptr && (kind->kind != InputRecord::Kind::OpenedLevel || version_ >= kFirstVersionWithOpenedLevels);
  if (!known) return fail(where + " is of an unknown kind");
  InputRecord read;
  read.kind = kind->kind;
  if (kind->answered) {
    std::uint8_t answer[1] = {};
    if (!take(answer) || answer[0] > 1) return fail(where + " is cut short or bad");
    read.answer = answer[0] == 1;
  }
  if ((!kind->answered || read.answer) && !takeBody(read, where)) return false;
  record = read;
  ++recordsRead_;
  return true;
}

bool InputRecordReader::takeBody(InputRecord& read, const std::string& where) {
  switch (read.kind) {
    case InputRecord::Kind::Ticks: {
      std::uint8_t value[4] = {};
      if (!take(value)) return fail(where + " is cut short");
      read.ticks = readLe32(value, 0);
      return true;
    }
    case InputRecord::Kind::Keyboard: {
      std::uint8_t bits[kKeyBytes] = {};
      if (!take(bits)) return fail(where + " is cut short");
      for (std::size_t code = 0; code < read.keys.size(); ++code)
        read.keys[code] = (bits[code / 8] >> (code % 8) & 1) != 0;
      return true;
    }
    case InputRecord::Kind::MouseEvent: {
      // Ten bytes: the kind at 0, dx at 1 to 4, dy at 5 to 8 and the button at 9.
      std::uint8_t event[10] = {};
      if (!take(event)) return fail(where + " is cut short");
      if (event[0] > kButtonUp) return fail(where + " has an unknown mouse event");
      read.event.kind = event[0] == kButtonDown ? MouseEvent::Kind::ButtonDown
                        : event[0] == kButtonUp ? MouseEvent::Kind::ButtonUp
                                                : MouseEvent::Kind::Motion;
      read.event.dx = toSigned(readLe32(event, 1));
      read.event.dy = toSigned(readLe32(event, 5));
      read.event.button = event[9];
      return true;
    }
    // The answer byte was the whole record.
    case InputRecord::Kind::MouseActive:
      return true;
    case InputRecord::Kind::TypedText:
      // fail() returns false, so the right side sets the error and leaves the result false.
      return takeText(4, kMaxRecordedTextBytes, read.text) || fail(where + " is cut short or too long");
    case InputRecord::Kind::Clipboard:
      return takeText(4, kMaxRecordedPasteBytes, read.text) || fail(where + " is cut short or too long");
    case InputRecord::Kind::OpenedLevel: {
      std::uint8_t value[8] = {};
      if (!take(value)) return fail(where + " is cut short");
      read.size = readLe32(value, 0);
      read.crc = readLe32(value, 4);
      return true;
    }
  }
  return true;
}

}  // namespace tromml::platform
