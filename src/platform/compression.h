// Packing bytes small and checking them whole: the deflate format and the CRC-32 check, as
// the compression library gives them. The level share codes use them; the caps on what is
// unpacked are the caller's, so a small input that unpacks to a flood is stopped early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tromml::platform {

// The bytes packed as a raw deflate stream, as small as the library can make them.
std::vector<std::uint8_t> packBytes(std::span<const std::uint8_t> bytes);

enum class UnpackResult {
  Ok,
  Damaged,   // not a whole raw deflate stream, or bytes after its end
  TooLarge,  // it unpacks to more than the limit
};

// Unpacks a raw deflate stream into `out`, never holding more than `limit` bytes of it.
UnpackResult unpackBytes(std::span<const std::uint8_t> packed, std::size_t limit, std::vector<std::uint8_t>& out);

// The CRC-32 of the bytes (the check of zip files and PNG chunks).
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);

}  // namespace tromml::platform
