// Little-endian numbers read from bytes in memory, for the picture and sound parsers.
// The caller checks that the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tromml::platform {

inline std::uint32_t readLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8);
}

inline std::uint32_t readLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return readLe16(bytes, at) | (readLe16(bytes, at + 2) << 16);
}

}  // namespace tromml::platform
