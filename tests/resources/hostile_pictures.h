// Damaged pictures for the loader tests: valid files from the content tools' writers, then
// cut short, scrambled, or patched to claim sizes no game picture has. The patches keep
// every checksum right, so a decoder has to refuse them for the size alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tromml::resources::testing {

inline void putLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void putBe(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
  }
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::vector<std::uint8_t> firstHalf(std::vector<std::uint8_t> bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// BMP: the info header holds width and height as signed 32-bit numbers at 18 and 22.
inline std::vector<std::uint8_t> bmpClaiming(std::vector<std::uint8_t> bmp, std::uint32_t width, std::uint32_t height) {
  putLe32(bmp, 18, width);
  putLe32(bmp, 22, height);
  return bmp;
}

// PNG: IHDR is the first chunk; its data (width, height, ...) starts at 16, its CRC
// (over type and 13 data bytes) follows at 29.
inline std::vector<std::uint8_t> pngClaiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  putBe(png, 16, width, 4);
  putBe(png, 20, height, 4);
  putBe(png, 29, crc32(png.data() + 12, 17), 4);
  return png;
}

// JPEG: the frame header (FF C0 or FF C2) holds the height and width after length and precision.
inline std::vector<std::uint8_t> jpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                              std::uint16_t height) {
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      putBe(jpeg, i + 5, height, 2);
      putBe(jpeg, i + 7, width, 2);
      return jpeg;
    }
  }
  return {};
}

// TIFF (little-endian, as our writer makes it): patches the width and length tags of the
// first directory, whether they are stored as 16- or 32-bit numbers.
inline std::vector<std::uint8_t> tiffClaiming(std::vector<std::uint8_t> tiff, std::uint32_t side) {
  if (tiff.size() < 8 || tiff[0] != 'I' || tiff[1] != 'I') return {};
  auto le = [&](std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | tiff.at(at + static_cast<std::size_t>(i));
    return value;
  };
  const std::size_t directory = le(4, 4);
  const std::size_t count = le(directory, 2);
  int patched = 0;
  for (std::size_t entry = directory + 2; entry < directory + 2 + count * 12; entry += 12) {
    const std::uint32_t tag = le(entry, 2);
    const std::uint32_t type = le(entry + 2, 2);
    if (tag != 256 && tag != 257) continue;
    if (type == 3) {
      tiff.at(entry + 8) = static_cast<std::uint8_t>(side & 0xFF);
      tiff.at(entry + 9) = static_cast<std::uint8_t>((side >> 8) & 0xFF);
    } else {
      putLe32(tiff, entry + 8, side);
    }
    ++patched;
  }
  return patched == 2 ? tiff : std::vector<std::uint8_t>{};
}

}  // namespace tromml::resources::testing
