// A small pixel canvas with the drawing tools our art generator paints with: filled
// shapes, lines, polygons, ordered dithering, outlines and keyed copies. Used by the
// picture painters in tools/art_*.cpp; the finished canvas goes to the image writers.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "image_writer.h"

namespace tromml::tools::art {

using Colour = std::uint32_t;  // 0xRRGGBB

// Magenta: the colour key of every keyed picture of the game.
inline constexpr Colour kKey = 0xFF00FF;

constexpr Colour rgb(int red, int green, int blue) {
  return (static_cast<Colour>(red & 0xFF) << 16) | (static_cast<Colour>(green & 0xFF) << 8) |
         static_cast<Colour>(blue & 0xFF);
}

// Linear blend from a (t = 0) to b (t = 1).
Colour mix(Colour a, Colour b, double t);

// True where a pixel at (x, y) should take the second colour of a dithered blend of
// the given strength (0 = never, 1 = always), using a 4x4 ordered pattern.
bool ditherOn(int x, int y, double strength);

// Picks one of two colours in an ordered-dither pattern.
Colour dither(int x, int y, Colour a, Colour b, double strength);

struct Point {
  double x = 0.0;
  double y = 0.0;
};

class Canvas {
 public:
  Canvas(int width, int height, Colour fill);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pixels outside the canvas read as the colour key and ignore writes.
  Colour get(int x, int y) const;
  void set(int x, int y, Colour colour);

  void fill(Colour colour);
  void fillRect(int x, int y, int width, int height, Colour colour);
  // Pixel centres inside the ellipse with centre (cx, cy) and radii rx, ry.
  void fillEllipse(double cx, double cy, double rx, double ry, Colour colour);
  void fillCircle(double cx, double cy, double radius, Colour colour) { fillEllipse(cx, cy, radius, radius, colour); }
  // Pixel centres inside the polygon (even-odd rule).
  void fillPolygon(const std::vector<Point>& corners, Colour colour);
  void fillRoundRect(int x, int y, int width, int height, int radius, Colour colour);
  void line(int x0, int y0, int x1, int y1, Colour colour);

  // Paints `colour` on every key pixel that touches a non-key pixel (4-neighbours, or
  // all 8 with `diagonal`): a one-pixel outline around the shapes drawn so far.
  void outline(Colour colour, bool diagonal = false);
  // Replaces one colour by another everywhere.
  void replace(Colour from, Colour to);

  // Copies `source` with its top-left corner at (x, y), each pixel blown up to a
  // scale x scale block, leaving out the source's key pixels.
  void blit(const Canvas& source, int x, int y, int scale = 1, Colour key = kKey);
  // The same canvas mirrored left to right.
  Canvas mirrored() const;

  const Picture& picture() const { return picture_; }

 private:
  int width_ = 0;
  int height_ = 0;
  Picture picture_;
};

}  // namespace tromml::tools::art
