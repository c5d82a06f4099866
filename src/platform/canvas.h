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
// The colour laid over `under` with a weight of coverage / 255, each channel rounded.
// Inline: the compositor calls it for every covered pixel of a text.
inline Pixel blendPixel(Pixel under, Pixel colour, std::uint8_t coverage) {
  const std::uint32_t a = coverage;
  const std::uint32_t rest = 255u - a;
  Pixel result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t top = (colour >> shift) & 0xFFu;
    const std::uint32_t bottom = (under >> shift) & 0xFFu;
    result |= ((top * a + bottom * rest + 127u) / 255u) << shift;
  }
  return result;
}
// Coverage-weighted text of the colour with its top-left corner at (x, y).
void blendText(Image& target, int x, int y, const TextImage& text, Pixel colour);
// The source's opaque runs (those of its pixels that differ from its colour key) with its
// top-left corner at (x, y). Source and target must be different pictures.
void blitRuns(Image& target, const Image& source, const OpaqueRuns& runs, int x, int y);

}  // namespace tromml::platform
