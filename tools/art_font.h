// Our own 5 x 7 pixel font, for the title lettering of the main-menu picture and the
// labels of the art sheet. Upper-case letters, digits and a little punctuation;
// lower-case letters are drawn as upper case, unknown characters as blanks.
#pragma once

#include <string>

#include "art_canvas.h"

namespace tromml::tools::art {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// True when the glyph of `character` has its pixel (column, row) set.
bool glyphPixel(char character, int column, int row);

// Width in canvas pixels of `text` drawn at `scale` (one blank column between glyphs).
int textWidth(const std::string& text, int scale);

// Draws `text` with its top-left corner at (x, y), each font pixel a scale x scale block.
void drawText(Canvas& canvas, int x, int y, const std::string& text, int scale, Colour colour);

}  // namespace tromml::tools::art
