// The level file's layout, the one place it is written: where the header's numbers lie, the
// order of a record's fields, the bounded reader with the file's rules (zeros past the end),
// and the encoder of the header and a record.
//
// Layout (little-endian): a float and four numbers that nothing uses, the value count, the
// object count and one more unused number (32 bytes); then the values (4 bytes each); then
// the object records: number, text ended by a zero byte, LF, CR or CR LF, then x, y, kind,
// one byte and the screen.
//
// Used by the game's loader (level_file.h, which parses whole records in place at the
// offsets below), the level kept with its bytes for the editor (level_source.h), the level
// compiler (tools/level_binary.h) and the benchmarks. Header-only, so the tools include it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "game/level_types.h"
#include "platform/little_endian.h"

namespace tromml::game {

// The header: 32 bytes, the counts at these offsets.
inline constexpr std::size_t kLevelHeaderSize = 32;
inline constexpr std::size_t kValueCountAt = 20;
inline constexpr std::size_t kObjectCountAt = 24;

// A value, and a record's number: one 4-byte number.
inline constexpr std::size_t kNumberSize = 4;
// The fields after a record's text and its end, at these offsets from the first of them.
inline constexpr std::size_t kXAt = 0;
inline constexpr std::size_t kYAt = 4;
inline constexpr std::size_t kKindAt = 8;
inline constexpr std::size_t kByteAt = 12;
inline constexpr std::size_t kScreenAt = 13;
inline constexpr std::size_t kFieldsAfterText = 17;
// A record with an empty text ended by one byte: the least a whole record takes.
inline constexpr std::size_t kSmallestRecord = kNumberSize + 1 + kFieldsAfterText;

// A level file's bytes read as the game's files are: bytes past the end read as zeros.
class LevelBytesReader {
 public:
  explicit LevelBytesReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  bool atEnd() const { return position_ >= bytes_.size(); }
  bool pastEnd() const { return position_ > bytes_.size(); }
  std::uint8_t byte() {
    const std::uint8_t value = position_ < bytes_.size() ? bytes_[position_] : 0;
    ++position_;
    return value;
  }
  std::int32_t int32() {
    std::array<std::uint8_t, kNumberSize> word{};
    for (std::uint8_t& b : word) b = byte();
    return static_cast<std::int32_t>(platform::readLe32(word, 0));
  }
  float real() {
    const auto bits = static_cast<std::uint32_t>(int32());
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);  // the web's C++ library has no std::bit_cast
    return value;
  }
  // The text up to a zero byte, LF, CR or CR LF, which is consumed; at the end what is left.
  std::string_view text() {
    const std::size_t start = std::min(position_, bytes_.size());
    std::size_t end = start;
    while (end < bytes_.size() && bytes_[end] != 0 && bytes_[end] != '\n' && bytes_[end] != '\r') ++end;
    const std::string_view found(reinterpret_cast<const char*>(bytes_.data()) + start, end - start);
    position_ = end;
    if (end < bytes_.size()) {
      const bool carriageReturn = bytes_[end] == '\r';
      ++position_;
      if (carriageReturn && position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    }
    return found;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// The header, read field by field through a reader with the file's rules: LevelBytesReader,
// or the loader's reads of an open file. Leaves totalCoins, which the file does not hold.
template <class FieldReader>
void readLevelHeader(FieldReader& in, LevelHeader& header) {
  header.headerReal = in.real();
  header.headerNumber1 = in.int32();
  header.headerNumber2 = in.int32();
  header.headerNumber3 = in.int32();
  header.headerNumber4 = in.int32();
  header.valueCount = in.int32();
  header.objectCount = in.int32();
  header.headerNumber5 = in.int32();
}

// One record, field by field, as readLevelHeader reads the header.
template <class FieldReader>
void readLevelRecord(FieldReader& in, LevelObject& object) {
  object.objectNumber = in.int32();
  object.objectText.assign(in.text());
  object.x = in.int32();
  object.y = in.int32();
  object.kind = in.int32();
  object.objectByte = in.byte();
  object.screen = in.int32();
}

inline void appendLevelInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  platform::appendLe32(out, static_cast<std::uint32_t>(value));
}

// Writes a number over the 4 bytes at `at` (a count of the header).
inline void patchLevelInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
  const auto bytes = platform::le32Bytes(static_cast<std::uint32_t>(value));
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Appends the header (kLevelHeaderSize bytes).
inline void appendLevelHeader(std::vector<std::uint8_t>& out, const LevelHeader& header) {
  std::uint32_t realBits = 0;
  std::memcpy(&realBits, &header.headerReal, sizeof realBits);
  platform::appendLe32(out, realBits);
  for (const std::int32_t number :
       {header.headerNumber1, header.headerNumber2, header.headerNumber3, header.headerNumber4, header.valueCount,
        header.objectCount, header.headerNumber5}) {
    appendLevelInt32(out, number);
  }
}

// Appends one record, its text ended by a zero byte.
inline void appendLevelRecord(std::vector<std::uint8_t>& out, const LevelObject& object) {
  appendLevelInt32(out, object.objectNumber);
  const std::string_view text = object.objectText.view();
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  appendLevelInt32(out, object.x);
  appendLevelInt32(out, object.y);
  appendLevelInt32(out, object.kind);
  out.push_back(object.objectByte);
  appendLevelInt32(out, object.screen);
}

}  // namespace tromml::game
