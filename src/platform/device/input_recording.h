// The input recording: every tick count and every keyboard and mouse answer the game got
// from its device, in the order it asked, in a small versioned binary file (the layout is
// described in docs/input-recording.md).
//
// The recording device writes with InputRecordWriter; the replay device reads with
// InputRecordReader, which checks everything it reads and stops at the first bad record.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace tromml::platform {

inline constexpr char kInputRecordMagic[8] = {'T', 'R', 'O', 'M', 'M', 'L', 'I', 'N'};
// Version 2 added what the game started as (the session) and the typed text, version 3 a
// shared level to start with and the clipboard's text, version 4 the level the editor
// opened; older recordings are still read (version 1 as games started on the main menu).
inline constexpr std::uint16_t kInputRecordVersion = 4;
inline constexpr std::uint16_t kFirstInputRecordVersion = 1;
inline constexpr std::uint16_t kFirstVersionWithOpenedLevels = 4;
// Longest level name and typed text a recording holds; longer ones are not ours.
inline constexpr std::size_t kMaxRecordedNameBytes = 4096;
inline constexpr std::size_t kMaxRecordedTextBytes = 64 * 1024;
// Longest shared level's code and clipboard text a recording holds: more than any code the
// game takes. A recording device hands the game at most this much of the clipboard.
inline constexpr std::size_t kMaxRecordedPasteBytes = std::size_t{2} << 20;

// The start of every recording: the magic and the version. A file whose start is not a
// recording's is refused without reading the rest.
inline constexpr std::size_t kInputRecordStartBytes = sizeof(kInputRecordMagic) + 2;
// Why a file beginning with `start` (its first kInputRecordStartBytes or fewer) is no
// recording this game reads; "" when it may be one.
std::string inputRecordStartProblem(std::span<const std::uint8_t> start);

// What the game started as: the main menu, the level editor on a level (or its chooser
// when the name is empty), or a shared level played at once. The replay starts the game
// the same way.
struct RecordedSession {
  bool edit = false;
  std::string map;         // the level's name below "./data/levels/", in the code page
  std::string sharedCode;  // the shared level's code; empty: none
  bool operator==(const RecordedSession&) const = default;
};

struct InputRecord {
  enum class Kind : std::uint8_t {
    Ticks = 'T',        // ticks(): the clock
    Keyboard = 'K',     // readKeyboard(): its answer and, when true, the keys
    MouseEvent = 'M',   // takeMouseEvent(): its answer and, when true, the event
    MouseActive = 'A',  // mouseActive(): its answer
    TypedText = 'C',    // takeTypedText(): the text
    Clipboard = 'V',    // clipboardText(): the text
    OpenedLevel = 'L',  // openedAsRecorded(): the size and CRC-32 of the level the editor opened
  };
  Kind kind = Kind::Ticks;
  std::uint32_t ticks = 0;
  bool answer = false;  // what readKeyboard, takeMouseEvent or mouseActive answered
  std::array<bool, kKeyCount> keys{};
  MouseEvent event;
  std::string text;        // the typed text or the clipboard's, UTF-8
  std::uint32_t size = 0;  // the opened level's size in bytes
  std::uint32_t crc = 0;   // and its CRC-32
};

const char* kindName(InputRecord::Kind kind);

// Writes the header with the session on construction, then one record per call. The
// stream's state tells whether writing worked.
class InputRecordWriter {
 public:
  explicit InputRecordWriter(std::ostream& out, const RecordedSession& session = {});
  void write(const InputRecord& record);

 private:
  std::ostream& out_;
};

// Reads a whole recording held in memory.
class InputRecordReader {
 public:
  explicit InputRecordReader(std::vector<std::uint8_t> bytes);

  // False when the header is not a recording of a version this game reads; error() says why.
  bool headerValid() const { return error_.empty(); }
  // What the game started as (the main menu for a version 1 recording).
  const RecordedSession& session() const { return session_; }
  // The recording's version (0 when the header is not one's).
  std::uint32_t version() const { return version_; }
  // The next record; false at the end or at the first bad record (error() is set then).
  bool next(InputRecord& record);
  bool atEnd() const { return error_.empty() && offset_ == bytes_.size(); }
  const std::string& error() const { return error_; }
  std::size_t recordsRead() const { return recordsRead_; }

 private:
  bool take(std::span<std::uint8_t> into);
  // What follows the kind and the answer byte of a record of read.kind.
  bool takeBody(InputRecord& read, const std::string& where);
  bool fail(const std::string& why);
  bool takeSession(std::uint32_t version);
  // A length of `lengthBytes` bytes (2 or 4), then that many bytes, at most `maxBytes`.
  bool takeText(std::size_t lengthBytes, std::size_t maxBytes, std::string& text);

  std::vector<std::uint8_t> bytes_;
  std::size_t offset_ = 0;
  std::size_t recordsRead_ = 0;
  std::string error_;
  RecordedSession session_;
  std::uint32_t version_ = 0;
};

}  // namespace tromml::platform
