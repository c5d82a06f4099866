// Immediate drawing into a picture (sprites are drawn this way; the back buffer is
// drawn through the Compositor). Everything is clipped to the picture; boxes with a
// width or height of 0 or less draw nothing.
// Called by the Platform facade for sprite targets; the Compositor shares blendPixel and
// fillPixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/sprites.h"

namespace tromml::platform {

// `count` pixels from `to` on, of the colour (black, the usual background, by memset).
// Inline: the compositor calls it for every run of its frames.
inline void fillPixels(Pixel* to, int count, Pixel colour) {
  if (colour == 0) {
    std::memset(to, 0, static_cast<std::size_t>(count) * sizeof(Pixel));
  } else {
    std::fill(to, to + count, colour);
  }
}
void fillRect(Image& target, int x, int y, int w, int h, Pixel colour);
// The outermost ring of pixels of the rectangle.
void outlineRect(Image& target, int x, int y, int w, int h, Pixel colour);
// The colour laid over `under` with a weight of coverage / 255, each channel rounded:
// (top * coverage + bottom * (255 - coverage) + 127) / 255. Red and blue are worked side
// by side in 16-bit lanes, green alone; for each lane's sum x (at most 255 * 255) the
// division is (t + (t >> 8)) >> 8 with t = x + 128, which gives the same for every x.
// Inline: the compositor calls it for every covered pixel of a text.
inline Pixel blendPixel(Pixel under, Pixel colour, std::uint8_t coverage) {
  const std::uint32_t a = coverage;
  const std::uint32_t rest = 255u - a;
  std::uint32_t redBlue = (colour & 0xFF00FFu) * a + (under & 0xFF00FFu) * rest + 0x800080u;
  redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t green = ((colour >> 8) & 0xFFu) * a + ((under >> 8) & 0xFFu) * rest + 0x80u;
  green = ((green + (green >> 8)) >> 8) & 0xFFu;
  return redBlue | (green << 8);
}
// Coverage-weighted text of the colour with its top-left corner at (x, y).
void blendText(Image& target, int x, int y, const TextImage& text, Pixel colour);
// The source's opaque runs (those of its pixels that differ from its colour key) with its
// top-left corner at (x, y). Source and target must be different pictures.
void blitRuns(Image& target, const Image& source, const OpaqueRuns& runs, int x, int y);

}  // namespace tromml::platform
