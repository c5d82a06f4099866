// Share codes made by hand, to break them: a writer of the code's frame (version byte,
// packed payload, CRC-32) written apart from the game's, in the game's own base64url (the
// golden code of tests/game/share_code_test.cpp pins that), and of payloads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/share_code.h"
#include "platform/compression.h"
#include "platform/little_endian.h"

namespace tromml::testing {

inline std::string framed(std::uint8_t version, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> frame{version};
  const std::vector<std::uint8_t> packed = platform::packBytes(payload);
  frame.insert(frame.end(), packed.begin(), packed.end());
  platform::appendLe32(frame, platform::crc32Of(frame));
  return game::toBase64Url(frame);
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
