// The bytes of what a share code carries: unsigned LEB128 varints of at most 5 bytes,
// zigzag numbers (0, -1, 1, -2 as 0, 1, 2, 3), texts with their length in front, and a
// reader that never reads past its bytes. Used by the level and the run inside a code
// (game/share_payload.h, game/run.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tromml::game {

inline std::uint32_t zigzag(std::int32_t value) {
  return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}
inline std::int32_t unzigzag(std::uint32_t value) {
  return static_cast<std::int32_t>((value >> 1) ^ (~(value & 1) + 1));
}

inline void putVarint(std::vector<std::uint8_t>& out, std::uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

inline void putBytes(std::vector<std::uint8_t>& out, std::string_view bytes) {
  putVarint(out, static_cast<std::uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads the bytes front to back; a read past the end, or a varint beyond 32 bits, marks it
// failed and gives 0 (or nothing) from then on.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool failed() const { return failed_; }
  bool atEnd() const { return position_ == bytes_.size(); }
  std::size_t left() const { return bytes_.size() - position_; }
  std::uint8_t byte() {
    if (failed_ || position_ >= bytes_.size()) {
      failed_ = true;
      return 0;
    }
    return bytes_[position_++];
  }
  std::uint32_t varint() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t b = byte();
      if (shift == 28 && (b & 0xF0) != 0) failed_ = true;  // beyond 32 bits
      value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return failed_ ? 0 : value;
    }
    failed_ = true;
    return 0;
  }
  std::string_view bytes(std::size_t limit) {
    const std::uint32_t size = varint();
    if (failed_ || size > limit || size > bytes_.size() - position_) {
      failed_ = true;
      return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data()) + position_, size);
    position_ += size;
    return text;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace tromml::game
