// Immediate drawing into a picture (sprites are drawn this way; the back buffer is
// drawn through the Compositor). Everything is clipped to the picture; boxes with a
// width or height of 0 or less draw nothing.
// Called by the Platform facade for sprite targets; the Compositor shares blendPixel.
#pragma once

#include <cstdint>

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/sprites.h"

namespace tromml::platform {

void fillRect(Image& target, int x, int y, int w, int h, Pixel colour);
// The outermost ring of pixels of the rectangle.
void outlineRect(Image& target, int x, int y, int w, int h, Pixel colour);
// The colour laid over `under` with a weight of coverage / 255, each channel rounded.
Pixel blendPixel(Pixel under, Pixel colour, std::uint8_t coverage);
// Coverage-weighted text of the colour with its top-left corner at (x, y).
void blendText(Image& target, int x, int y, const TextImage& text, Pixel colour);
// The source's opaque runs (those of its pixels that differ from its colour key) with its
// top-left corner at (x, y). Source and target must be different pictures.
void blitRuns(Image& target, const Image& source, const OpaqueRuns& runs, int x, int y);

}  // namespace tromml::platform
