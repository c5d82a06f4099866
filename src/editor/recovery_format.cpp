/*
 * Converts between RecoveryContents and the bytes of a recovery file: a first line, a title with
 * its size, a line on the level file it was based on, a line with level size and checksum, then
 * the level's bytes. decodeRecovery chooses the reader by the first line and tells a file that
 * stops too soon (Cut) from one that is wrong (Garbage). Cursor carries the position through the
 * header, and each size is checked before bytes are taken. recoveryTitle needs only the beginning
 * of a file.
 */
#include "editor/recovery_format.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "game/level_file.h"
#include "game/level_source.h"
#include "platform/compression.h"

namespace tromml::editor {

namespace {

constexpr std::string_view kFirstLine = "TROMML RECOVERY 1\n";
// The longest header line but the title: "based-on" or "level" with two numbers.
constexpr std::size_t kLongestLine = 64;

// Reads through a recovery file's bytes from the front.
struct Cursor {
  // Only a view: the bytes must outlive the cursor and the text that line() returns. `at` must not
  // pass their end.
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;

  bool cut = false;  // a line ran into the end of the bytes

  // The text up to the next LF (taken, LF and all); none when no LF comes within `longest`
  // (or before the end: `cut`).
  std::optional<std::string_view> line(std::size_t longest) {
    const std::size_t rest = bytes.size() - at;
    // The LF may follow exactly `longest` characters, so with 64 a line of 64 passes and one of 65
    // does not.
    for (std::size_t i = 0; i < rest && i <= longest; ++i) {
      if (bytes[at + i] != '\n') continue;
      const std::string_view text(reinterpret_cast<const char*>(bytes.data() + at), i);
      at += i + 1;
      return text;
    }
    // With at most `longest` bytes left, the missing LF could still have come in time, so the line
    // counts as cut. With more left, the line is too long however the file goes on. `at` stays
    // where it was in both cases.
    cut = rest <= longest;
    return std::nullopt;
  }
  // subspan does not check its range, so callers must first make sure that `count` bytes are left.
  std::span<const std::uint8_t> take(std::size_t count) {
    const std::span<const std::uint8_t> taken = bytes.subspan(at, count);
    at += count;
    return taken;
  }
};

// "<word> <number> <number>" (the second in the base given); false otherwise.
bool twoNumbers(std::string_view line, std::string_view word, std::int64_t& first, std::int64_t& second,
                int secondBase) {
  // The space must follow the word directly, so "levels 3 ff" does not pass for "level".
  if (!line.starts_with(word) || line.size() <= word.size() || line[word.size()] != ' ') return false;
  const char* at = line.data() + word.size() + 1;
  const char* end = line.data() + line.size();
  const auto [middle, problem] = std::from_chars(at, end, first);
  // The first number is a size and may not be negative. The second may be, as a modification time
  // can lie before its clock's epoch.
  if (problem != std::errc() || middle == end || *middle != ' ' || first < 0) return false;
  const auto [last, problem2] = std::from_chars(middle + 1, end, second, secondBase);
  // The number must reach the line's end: "based-on 10 20x" fails. A missing second number fails
  // too, since from_chars finds no digits.
  return problem2 == std::errc() && last == end;
}

bool oneNumber(std::string_view line, std::string_view word, std::int64_t& number) {
  if (!line.starts_with(word) || line.size() <= word.size() || line[word.size()] != ' ') return false;
  const char* end = line.data() + line.size();
  const auto [last, problem] = std::from_chars(line.data() + word.size() + 1, end, number);
  return problem == std::errc() && last == end && number >= 0;
}

// A file of the first versions: a level read whole, with nothing after its last record.
RecoveryDamage firstVersion(std::span<const std::uint8_t> bytes, RecoveryContents& contents) {
  if (bytes.size() > static_cast<std::size_t>(game::kMaxLevelFileBytes)) return RecoveryDamage::Garbage;
  game::LevelSource source;
  std::vector<game::SourcedObject> objects;
  readLevelSource(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), source, objects);
  // This format has no checksum here, so the structure has to vouch for the file: complete values,
  // a full last record, no bytes left over, and as many objects as the header says.
  const bool whole = source.valuesWhole && !source.lastRecordShort && source.recordsEnd == bytes.size() &&
                     source.header.objectCount >= 0 &&
                     objects.size() == static_cast<std::size_t>(source.header.objectCount);
  if (!whole) return RecoveryDamage::Garbage;
  // Clears the title and the base, which such a file does not have; an absent title thereby
  // differs from an empty one.
  contents = RecoveryContents{};
  contents.level.assign(bytes.begin(), bytes.end());
  return RecoveryDamage::None;
}

// The header after the first line and the level's bytes.
RecoveryDamage thisVersion(Cursor& in, RecoveryContents& contents) {
  // A line that fails at the very end of the bytes was probably broken off, so it counts as Cut.
  // If more bytes follow, the given damage stands.
  const auto cutOr = [&](RecoveryDamage damage) {
    return in.cut || in.at >= in.bytes.size() ? RecoveryDamage::Cut : damage;
  };
  std::int64_t titleSize = 0;
  const std::optional<std::string_view> titleLine = in.line(kLongestLine);
  if (!titleLine || !oneNumber(*titleLine, "title", titleSize)) return cutOr(RecoveryDamage::Garbage);
  // The limit comes before the size is used, so the + 1 for the LF below cannot overflow.
  if (titleSize > static_cast<std::int64_t>(kLongestRecoveryTitle)) return RecoveryDamage::Garbage;
  if (in.bytes.size() - in.at < static_cast<std::size_t>(titleSize) + 1) return RecoveryDamage::Cut;
  // Taken by count, not up to an LF, so the title may contain any byte. The LF after it checks
  // that the count was right.
  const std::span<const std::uint8_t> title = in.take(static_cast<std::size_t>(titleSize));
  if (in.take(1)[0] != '\n') return RecoveryDamage::Garbage;

  const std::optional<std::string_view> baseLine = in.line(kLongestLine);
  RecoveryBase base;
  const bool noBase = baseLine == "based-on none";
  if (!baseLine || (!noBase && !twoNumbers(*baseLine, "based-on", base.size, base.modifiedNanoseconds, 10))) {
    return cutOr(RecoveryDamage::Garbage);
  }
  std::int64_t levelSize = 0;
  // 64 bits wide, so that a checksum with its top bit set is read as a positive number and
  // compares equal to the unsigned one.
  std::int64_t checksum = 0;
  const std::optional<std::string_view> levelLine = in.line(kLongestLine);
  if (!levelLine || !twoNumbers(*levelLine, "level", levelSize, checksum, 16)) return cutOr(RecoveryDamage::Garbage);
  if (levelSize > game::kMaxLevelFileBytes) return RecoveryDamage::Garbage;
  const std::size_t rest = in.bytes.size() - in.at;
  // The level must fill the rest exactly: for "level 100", 90 bytes left mean Cut and 101 mean
  // Garbage.
  if (rest < static_cast<std::size_t>(levelSize)) return RecoveryDamage::Cut;
  if (rest > static_cast<std::size_t>(levelSize)) return RecoveryDamage::Garbage;
  const std::span<const std::uint8_t> level = in.take(rest);
  if (static_cast<std::int64_t>(platform::crc32Of(level)) != checksum) return RecoveryDamage::Garbage;

  contents.title = std::string(title.begin(), title.end());
  contents.basedOn = noBase ? std::nullopt : std::optional<RecoveryBase>(base);
  contents.level.assign(level.begin(), level.end());
  return RecoveryDamage::None;
}

}  // namespace

std::vector<std::uint8_t> encodeRecovery(const RecoveryContents& contents) {
  // An absent title is written as an empty one with size 0, and is read back as empty, not as
  // absent.
  const std::string title = contents.title.value_or("");
  std::string header = std::string(kFirstLine) + "title " + std::to_string(title.size()) + "\n" + title + "\n";
  header += contents.basedOn ? "based-on " + std::to_string(contents.basedOn->size) + " " +
                                   std::to_string(contents.basedOn->modifiedNanoseconds) + "\n"
                             : "based-on none\n";
  // Eight hex digits and the closing zero; small checksums are padded with zeros in front.
  char checksum[9] = {};
  std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(platform::crc32Of(contents.level)));
  header += "level " + std::to_string(contents.level.size()) + " " + checksum + "\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), contents.level.begin(), contents.level.end());
  return bytes;
}

RecoveryDamage decodeRecovery(std::span<const std::uint8_t> bytes, RecoveryContents& contents) {
  if (bytes.empty()) return RecoveryDamage::Empty;
  Cursor in{bytes};
  // Compares only as much as there is: a file holding just "TROMML" agrees with the first line so
  // far and is Cut, while any differing byte sends the file to firstVersion.
  const std::size_t firstSize = std::min(bytes.size(), kFirstLine.size());
  const std::string_view start(reinterpret_cast<const char*>(bytes.data()), firstSize);
  if (start != kFirstLine.substr(0, firstSize)) return firstVersion(bytes, contents);
  if (firstSize < kFirstLine.size()) return RecoveryDamage::Cut;
  in.at = kFirstLine.size();
  // Read into a local first, so the caller's contents stay unchanged when the file is damaged.
  RecoveryContents read;
  const RecoveryDamage damage = thisVersion(in, read);
  if (damage == RecoveryDamage::None) contents = std::move(read);
  return damage;
}

std::optional<std::string> recoveryTitle(std::span<const std::uint8_t> start) {
  Cursor in{start};
  if (start.size() < kFirstLine.size() ||
      std::string_view(reinterpret_cast<const char*>(start.data()), kFirstLine.size()) != kFirstLine) {
    return std::nullopt;
  }
  in.at = kFirstLine.size();
  std::int64_t titleSize = 0;
  const std::optional<std::string_view> titleLine = in.line(kLongestLine);
  // `start` may end right after the title, as the LF behind it is not looked at. If it ends sooner
  // there is no result, not a shortened title.
  if (!titleLine || !oneNumber(*titleLine, "title", titleSize) ||
      titleSize > static_cast<std::int64_t>(kLongestRecoveryTitle) ||
      in.bytes.size() - in.at < static_cast<std::size_t>(titleSize)) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> title = in.take(static_cast<std::size_t>(titleSize));
  return std::string(title.begin(), title.end());
}

std::size_t largestRecovery() {
  RecoveryContents contents;
  contents.title = std::string(kLongestRecoveryTitle, 'x');
  contents.basedOn = RecoveryBase{INT64_MAX, INT64_MAX};
  return encodeRecovery(contents).size() + static_cast<std::size_t>(game::kMaxLevelFileBytes);
}

}  // namespace tromml::editor
