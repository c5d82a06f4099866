// Little-endian numbers, the byte order of every binary file the game reads or writes:
// pictures, sounds, levels and input recordings. The game's readers and the content tools
// both use these, so the order is written down once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tromml::platform {

// --- reading: the caller checks that the bytes are there ---------------------------------

inline std::uint32_t readLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8);
}

inline std::uint32_t readLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return readLe16(bytes, at) | (readLe16(bytes, at + 2) << 16);
}

// --- writing -----------------------------------------------------------------------------

// The bytes of a number, lowest first; le16Bytes takes the low 16 bits of the value.
inline std::array<std::uint8_t, 2> le16Bytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

inline std::array<std::uint8_t, 4> le32Bytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

inline void appendLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (const std::uint8_t byte : le16Bytes(value)) out.push_back(byte);
}

inline void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (const std::uint8_t byte : le32Bytes(value)) out.push_back(byte);
}

}  // namespace tromml::platform
