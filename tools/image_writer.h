// Writers for the file formats the game reads: our content tools and test fixtures
// produce pictures and sounds with these. Not part of the game itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tromml::tools {

// 0x00RRGGBB pixels, row after row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Encoded file contents; empty on failure.
std::vector<std::uint8_t> encodeBmp(const Picture& picture);  // 24-bit, bottom-up
std::vector<std::uint8_t> encodePng(const Picture& picture);  // 8-bit RGB
// 8-bit RGBA; alpha holds one byte per pixel (0 = clear, 255 = solid).
std::vector<std::uint8_t> encodePngWithAlpha(const Picture& picture, const std::vector<std::uint8_t>& alpha);

// How a JPEG stores its colours: plain RGB (YCbCr), one grey channel, RGB in several
// progressive scans, or four inverted CMYK channels as print software writes them.
enum class JpegKind { Rgb, Grey, Progressive, InvertedCmyk };
std::vector<std::uint8_t> encodeJpeg(const Picture& picture, int quality = 92, JpegKind kind = JpegKind::Rgb);
std::vector<std::uint8_t> encodeTiff(const Picture& picture);  // RGB, uncompressed or deflate
// 16-bit signed PCM, mono or interleaved stereo.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate, int channels);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tromml::tools
