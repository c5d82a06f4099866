// A picture in memory: width x height pixels of 0x00RRGGBB, row after row, no padding.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace tromml::platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Image() = default;
  Image(int w, int h, Pixel fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Pictures larger than this are refused before anything is allocated for them.
inline constexpr int kMaxImageSide = 16384;
// Fuzz builds lower the pixel limit (TROMML_MAX_IMAGE_PIXELS) to keep each run quick.
#ifdef TROMML_MAX_IMAGE_PIXELS
inline constexpr std::int64_t kMaxImagePixels = TROMML_MAX_IMAGE_PIXELS;
#else
inline constexpr std::int64_t kMaxImagePixels = 16'000'000;
#endif

constexpr bool imageSizeAllowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

}  // namespace tromml::platform
