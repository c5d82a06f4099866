// Immediate drawing into a picture (sprites are drawn this way; the back buffer is
// drawn through the Compositor). Everything is clipped to the picture.
#pragma once

#include "platform/fonts.h"
#include "platform/image.h"

namespace tromml::platform {

void fillRect(Image& target, int x, int y, int w, int h, Pixel colour);
// The outermost ring of pixels of the rectangle.
void outlineRect(Image& target, int x, int y, int w, int h, Pixel colour);
// Coverage-weighted text of the colour with its top-left corner at (x, y).
void blendText(Image& target, int x, int y, const TextImage& text, Pixel colour);

}  // namespace tromml::platform
