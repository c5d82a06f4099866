// Share codes made by hand, to break them: a writer of the code's frame (version byte,
// packed payload, CRC-32, base64url) written apart from the game's, and of payloads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compression.h"
#include "platform/little_endian.h"

namespace tromml::testing {

inline std::string base64Url(const std::vector<std::uint8_t>& bytes) {
  static const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    const std::size_t letters = std::min<std::size_t>(bytes.size() - i, 3) + 1;
    for (std::size_t k = 0; k < letters; ++k) text.push_back(kLetters[(group >> (18 - 6 * k)) & 0x3F]);
  }
  return text;
}

inline std::string framed(std::uint8_t version, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> frame{version};
  const std::vector<std::uint8_t> packed = platform::packBytes(payload);
  frame.insert(frame.end(), packed.begin(), packed.end());
  platform::appendLe32(frame, platform::crc32Of(frame));
  return base64Url(frame);
}

// A payload: the title's UTF-8 bytes, the count, and the objects' bytes as given.
inline std::vector<std::uint8_t> payload(std::string_view title, std::uint32_t count,
                                         std::vector<std::uint8_t> objects) {
  std::vector<std::uint8_t> out;
  out.reserve(1 + title.size() + 5 + objects.size());
  out.push_back(static_cast<std::uint8_t>(title.size()));
  for (const char byte : title) out.push_back(static_cast<std::uint8_t>(byte));
  for (; count >= 0x80; count >>= 7) out.push_back(static_cast<std::uint8_t>(count | 0x80));
  out.push_back(static_cast<std::uint8_t>(count));
  out.insert(out.end(), objects.begin(), objects.end());
  return out;
}

}  // namespace tromml::testing
