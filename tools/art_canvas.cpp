// Drawing tools of the art generator's pixel canvas.
#include "art_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tromml::tools::art {
namespace {

// Shift 16 gives red, 8 green and 0 blue. The result is a signed int so that mix can subtract a
// larger channel from a smaller one.
int channel(Colour colour, int shift) { return static_cast<int>((colour >> shift) & 0xFFu); }

// The classic 4x4 ordered-dither thresholds, 0 to 15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

// Each channel is blended on its own and rounded to the nearest step: 10 and 20 at t 0.25 give
// 12.5, stored as 13. A t outside 0 to 1 yields plain a or plain b.
Colour mix(Colour a, Colour b, double t) {
  const double weight = std::clamp(t, 0.0, 1.0);
  auto blend = [&](int shift) {
    const double value = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * weight;
    return static_cast<int>(std::lround(value));
  };
  return rgb(blend(16), blend(8), blend(0));
}

// The 4x4 pattern repeats across the plane, and the mask also keeps negative coordinates within
// the table. The half added to the threshold makes the ends exact: strength 0 turns no pixel on, 1
// turns on all 16, and 0.5 compares 8 with the threshold and turns on the 8 pixels with thresholds
// 0 to 7.
bool ditherOn(int x, int y, double strength) {
  const int threshold = kBayer[y & 3][x & 3];
  return strength * 16.0 > threshold + 0.5;
}

Colour dither(int x, int y, Colour a, Colour b, double strength) { return ditherOn(x, y, strength) ? b : a; }

// Negative sizes become 0, giving an empty picture. The pixel count must stay width_ times
// height_, because get and set compute their index from width_.
Canvas::Canvas(int width, int height, Colour fill) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  picture_.width = width_;
  picture_.height = height_;
  picture_.pixels.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

// Outside the canvas everything reads as kKey, so outline can look at neighbours beyond the edge
// and find them empty.
Colour Canvas::get(int x, int y) const {
  if (!inside(x, y)) return kKey;
  return picture_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

// Writes outside are dropped, which is why the ellipse, polygon and line code can run past the
// edges.
void Canvas::set(int x, int y, Colour colour) {
  if (!inside(x, y)) return;
  picture_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      colour;
}

void Canvas::fill(Colour colour) { std::fill(picture_.pixels.begin(), picture_.pixels.end(), colour); }

void Canvas::fillRect(int x, int y, int width, int height, Colour colour) {
  for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) set(column, row, colour);
  }
}

// A pixel is filled when its centre lies in the ellipse. With centre 2, 2 and both radii 2, pixel
// 0, 0 gives 0.5625 + 0.5625 and stays empty, while pixel 1, 0 gives 0.0625 + 0.5625 and is
// filled.
void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Colour colour) {
  if (rx <= 0.0 || ry <= 0.0) return;
  const int top = static_cast<int>(std::floor(cy - ry));
  const int bottom = static_cast<int>(std::ceil(cy + ry));
  const int left = static_cast<int>(std::floor(cx - rx));
  const int right = static_cast<int>(std::ceil(cx + rx));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) set(x, y, colour);
    }
  }
}

// Works row by row: the edges crossing the middle of a row are sorted by x, and the spans between
// pairs are filled. Where the shape overlaps itself an even number of times, a hole remains.
void Canvas::fillPolygon(const std::vector<Point>& corners, Colour colour) {
  if (corners.size() < 3) return;
  double top = corners[0].y;
  double bottom = corners[0].y;
  for (const Point& corner : corners) {
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  for (int y = std::max(static_cast<int>(std::floor(top)), 0); y <= std::min(static_cast<int>(bottom), height_ - 1);
       ++y) {
    const double sampleY = y + 0.5;
    std::vector<double> crossings;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point& a = corners[i];
      const Point& b = corners[(i + 1) % corners.size()];
      // One end counts as on the line and the other does not, so a corner exactly on the sample
      // row is not counted twice where the outline passes through. Level edges never match, which
      // also rules out a division by zero.
      if ((a.y <= sampleY && b.y > sampleY) || (b.y <= sampleY && a.y > sampleY)) {
        crossings.push_back(a.x + (sampleY - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Starts at the first pixel whose centre is not left of the crossing: crossings at 2.0 and
      // 5.0 fill pixels 2, 3 and 4.
      for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x) {
        set(x, y, colour);
      }
    }
  }
}

void Canvas::fillRoundRect(int x, int y, int width, int height, int radius, Colour colour) {
  const int r = std::clamp(radius, 0, std::min(width, height) / 2);
  fillRect(x + r, y, width - 2 * r, height, colour);
  fillRect(x, y + r, width, height - 2 * r, colour);
  const double rr = static_cast<double>(r);
  fillCircle(x + rr, y + rr, rr, colour);
  fillCircle(x + width - rr, y + rr, rr, colour);
  fillCircle(x + rr, y + height - rr, rr, colour);
  fillCircle(x + width - rr, y + height - rr, rr, colour);
}

// Bresenham's line, with both end points drawn. From 0, 0 to 3, 1 it sets 0, 0, then 1, 0, then 2,
// 1 and 3, 1.
void Canvas::line(int x0, int y0, int x1, int y1, Colour colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  int x = x0;
  int y = y0;
  while (true) {
    set(x, y, colour);
    if (x == x1 && y == y1) break;
    // Taken once before either test, so both can pass in the same round and make a diagonal step.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

// Paints only empty pixels, so the figure itself keeps its look. Neighbours already in the outline
// colour do not count, so a second call with the same arguments adds nothing.
void Canvas::outline(Colour colour, bool diagonal) {
  const Canvas before = *this;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (before.get(x, y) != kKey) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy) {
        for (int dx = -1; dx <= 1 && !touches; ++dx) {
          if (dx == 0 && dy == 0) continue;
          if (!diagonal && dx != 0 && dy != 0) continue;
          touches = before.get(x + dx, y + dy) != kKey && before.get(x + dx, y + dy) != colour;
        }
      }
      if (touches) set(x, y, colour);
    }
  }
}

void Canvas::replace(Colour from, Colour to) { std::replace(picture_.pixels.begin(), picture_.pixels.end(), from, to); }

// Each source pixel becomes a square of factor by factor: with x 10, y 20 and scale 3, source
// pixel 2, 1 fills the square from 16, 23. Pixels in the key colour leave what is below them.
void Canvas::blit(const Canvas& source, int x, int y, int scale, Colour key) {
  const int factor = std::max(scale, 1);
  for (int row = 0; row < source.height(); ++row) {
    for (int column = 0; column < source.width(); ++column) {
      const Colour colour = source.get(column, row);
      if (colour == key) continue;
      fillRect(x + column * factor, y + row * factor, factor, factor, colour);
    }
  }
}

Canvas Canvas::mirrored() const {
  Canvas result(width_, height_, kKey);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) result.set(width_ - 1 - x, y, get(x, y));
  }
  return result;
}

}  // namespace tromml::tools::art
