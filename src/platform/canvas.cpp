// Immediate drawing into a picture: filled and outlined boxes, blended text and colour-keyed
// pictures, all clipped to the picture. Called by the Platform facade when a sprite is the
// drawing target, and by the Compositor's tests as the plain way of drawing.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>

namespace tromml::platform {

namespace {

// Half-open range [first, end). The default value is empty, which is what clipSpan returns when
// nothing is left to draw.
struct Span {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
};

// The part of [start, start + length) that lies in [0, limit).
Span clipSpan(std::int64_t start, std::int64_t length, int limit) {
  // Worked out in 64 bits so that start + length cannot overflow for positions near the ends of
  // int. With start -3, length 10 and limit 5 the result is [0, 5).
  const std::int64_t first = std::max<std::int64_t>(start, 0);
  const std::int64_t end = std::min<std::int64_t>(start + length, limit);
  if (length <= 0 || first >= end) return {};
  // Both ends lie within 0..limit here, so narrowing them to int loses nothing.
  return {static_cast<int>(first), static_cast<int>(end)};
}

}  // namespace

namespace {

// Takes 64-bit positions because outlineRect passes far edges that may lie beyond the range of
// int.
void fillClipped(Image& target, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, Pixel colour) {
  const Span columns = clipSpan(x, w, target.width);
  const Span rows = clipSpan(y, h, target.height);
  if (columns.empty() || rows.empty()) return;
  for (int row = rows.first; row < rows.end; ++row) {
    Pixel* line = target.pixels.data() + static_cast<std::size_t>(row) * target.width;
    fillPixels(line + columns.first, columns.end - columns.first, colour);
  }
}

}  // namespace

void fillRect(Image& target, int x, int y, int w, int h, Pixel colour) { fillClipped(target, x, y, w, h, colour); }

void outlineRect(Image& target, int x, int y, int w, int h, Pixel colour) {
  if (w <= 0 || h <= 0) return;
  const std::int64_t right = std::int64_t{x} + w - 1;
  const std::int64_t bottom = std::int64_t{y} + h - 1;
  fillClipped(target, x, y, w, 1, colour);
  if (h > 1) fillClipped(target, x, bottom, w, 1, colour);
  // The side columns leave out the top and bottom rows, which are already drawn. A 4 x 3 box gets
  // two rows of 4 and one pixel on each side, 10 in all.
  if (h > 2) {
    fillClipped(target, x, std::int64_t{y} + 1, 1, h - 2, colour);
    if (w > 1) fillClipped(target, right, std::int64_t{y} + 1, 1, h - 2, colour);
  }
}

void blendText(Image& target, int x, int y, const TextImage& text, Pixel colour) {
  // One coverage byte is read per text pixel, so a buffer shorter than width * height draws
  // nothing instead of being read past its end.
  if (text.coverage.size() < static_cast<std::size_t>(text.width) * static_cast<std::size_t>(text.height)) return;
  const Span columns = clipSpan(x, text.width, target.width);
  const Span rows = clipSpan(y, text.height, target.height);
  if (columns.empty() || rows.empty()) return;
  for (int row = rows.first; row < rows.end; ++row) {
    Pixel* line = target.pixels.data() + static_cast<std::size_t>(row) * target.width;
    // Clipped rows count in the target; subtracting y gives the text's own row. With y = -2,
    // target row 0 reads text row 2.
    const std::uint8_t* coverage = text.coverage.data() + static_cast<std::size_t>(row - y) * text.width;
    for (int column = columns.first; column < columns.end; ++column) {
      const std::uint8_t c = coverage[column - x];
      if (c != 0) line[column] = blendPixel(line[column], colour, c);
    }
  }
}

void blitRuns(Image& target, const Image& source, const OpaqueRuns& runs, int x, int y) {
  // Row r's runs lie between rowStart[r] and rowStart[r + 1], so the table needs one entry more
  // than the source has rows.
  if (runs.rowStart.size() != static_cast<std::size_t>(source.height) + 1) return;
  const Span rows = clipSpan(y, source.height, target.height);
  for (int row = rows.first; row < rows.end; ++row) {
    Pixel* line = target.pixels.data() + static_cast<std::size_t>(row) * target.width;
    const Pixel* from = source.pixels.data() + static_cast<std::size_t>(row - y) * source.width;
    const auto sourceRow = static_cast<std::size_t>(row - y);
    for (std::uint32_t i = runs.rowStart[sourceRow]; i < runs.rowStart[sourceRow + 1]; ++i) {
      const OpaqueRuns::Run run = runs.runs[i];
      const Span columns = clipSpan(std::int64_t{x} + run.x, run.length, target.width);
      // Goes on to the next run, since a later one may still be visible when x is negative.
      if (columns.empty()) continue;
      // Subtracting x turns target columns into source columns. With x = -5, a run at 3 of length
      // 6 is clipped to [0, 4) and copies source columns 5 to 8.
      std::copy(from + (columns.first - x), from + (columns.end - x), line + columns.first);
    }
  }
}

}  // namespace tromml::platform
