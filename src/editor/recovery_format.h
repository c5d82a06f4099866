// The recovery file's bytes: the level with its unsaved edits, the level's title, and which
// file the edits were made to (its size and time when the editor opened or last saved it),
// so that a recovery of a level that changed since is told apart. A line of text names the
// format and each part, and the level's bytes carry their count and checksum, so a file
// cut short or holding anything else is known as such:
//
//   TROMML RECOVERY 1\n
//   title <count>\n<count bytes of the title, in the code page>\n
//   based-on <size> <time in nanoseconds>\n      ("based-on none\n" for a new level)
//   level <count> <CRC-32 in 8 hexadecimal digits>\n<count bytes of the level file>
//
// A file without the first line is a recovery of the editor's first versions: the level
// file's bytes alone, taken when they are a whole level (header, values and every record
// whole, nothing after them).
//
// Pure; called by editor_recovery.cpp (writing, reading) and the fuzzer of recovery files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tromml::editor {

// The longest title (the level list's whole description) a recovery file holds.
inline constexpr std::size_t kLongestRecoveryTitle = 64 * 1024;

// The level file the edits were made to, as it was then.
struct RecoveryBase {
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const RecoveryBase&) const = default;
};

struct RecoveryContents {
  std::optional<std::string> title;     // none in a file of the first versions
  std::optional<RecoveryBase> basedOn;  // none for a new level and in the first versions
  std::vector<std::uint8_t> level;      // the level file's bytes with the edits
};

// What is wrong with a recovery file's bytes.
enum class RecoveryDamage {
  None,
  Empty,
  Cut,      // it ends before the level's bytes do
  Garbage,  // neither this format nor a whole level
};

std::vector<std::uint8_t> encodeRecovery(const RecoveryContents& contents);

// Reads the bytes into `contents`; what is wrong with them otherwise.
RecoveryDamage decodeRecovery(std::span<const std::uint8_t> bytes, RecoveryContents& contents);

// The title a recovery file's first bytes hold (at least kRecoveryTitleSpan of them, or
// the whole file); none for a file of the first versions or one it cannot read.
inline constexpr std::size_t kRecoveryTitleSpan = 128 + kLongestRecoveryTitle;
std::optional<std::string> recoveryTitle(std::span<const std::uint8_t> start);

// The most bytes a recovery file the reader takes can have.
std::size_t largestRecovery();

}  // namespace tromml::editor
