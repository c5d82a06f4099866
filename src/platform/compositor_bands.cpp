// Filing a frame's commands into bands and composing it band by band (compositor_bands.h).
#include "platform/compositor_bands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "platform/canvas.h"

namespace tromml::platform::compositing {

namespace {

// The command as a tile of the kernel's tile loop, if it is one: a colour-keyed sprite
// shown whole across its columns, one mask word a row.
TileSource tileOf(const Command& c, const Shown& shown, const KeyedRows& keyed) {
  if (keyed.tiles == nullptr || c.kind != Kind::BlitKeyed || shown.left != c.x || shown.right - c.x != c.w) return {};
  const auto& image = *static_cast<const Image*>(c.picture);
  const auto& mask = *static_cast<const CollisionMask*>(c.keyedShape);
  if (c.w != image.width || c.w > 64 || c.w % keyed.tileStep != 0 || mask.wordsPerRow != 1) return {};
  return TileSource{image.pixels.data(), mask.bits.data(), c.w, c.y};
}

// The tiles of a band that wait to be laid, in drawing order: a run of tiles side by side
// is laid in one call of the kernel's tile loop, which costs far less than a call each.
class TileRun {
 public:
  TileRun(const KeyedRows& keyed, const Band& frame, int top, int end, Pixel clear)
      : keyed_(keyed), frame_(frame), top_(top), end_(end), clear_(clear) {}
  TileRun(const TileRun&) = delete;
  TileRun& operator=(const TileRun&) = delete;
  ~TileRun() { flush(); }

  // Takes the command if it is a tile in all of the band's rows, within the region's
  // columns, and right of `even`, where each row of the band is still empty: the columns
  // up to it are cleared, and even moves past it.
  bool add(const TileSource& tile, const Shown& shown, Columns region, int& even) {
    if (tile.pixels == nullptr || even < 0 || even > shown.left || shown.top > top_ || shown.bottom < end_ ||
        shown.left < region.left || shown.right > region.right) {
      return false;
    }
    if (count_ == kMaxTiles) flush();
    if (even < shown.left) {
      for (int y = top_; y < end_; ++y) fillPixels(rowOf(frame_, y) + even, shown.left - even, clear_);
    }
    const auto row = static_cast<std::size_t>(top_ - tile.y);
    tiles_[count_++] = Tile{rowOf(frame_, top_) + shown.left, tile.pixels + row * static_cast<std::size_t>(tile.width),
                            tile.bits + row, tile.width};
    even = shown.right;
    return true;
  }

  // Lays the waiting tiles; before anything else is drawn in the band.
  void flush() {
    if (count_ > 0) keyed_.tiles(tiles_.data(), count_, end_ - top_, static_cast<std::size_t>(frame_.pitch), clear_);
    count_ = 0;
  }

 private:
  static constexpr int kMaxTiles = 32;
  const KeyedRows& keyed_;
  Band frame_;
  int top_;
  int end_;
  Pixel clear_;
  std::array<Tile, kMaxTiles> tiles_;  // the first count_ are waiting
  int count_ = 0;
};

// Clears what is still empty in the command's rows [first, end) up to where it draws,
// given each row's mark, and moves the marks past it. True when it is fresh: nothing is
// drawn yet from its left edge on, in any of its rows, so it clears as it draws.
bool clearBefore(const Drawn& c, int* marks, const Band& frame, int first, int end, Pixel clearColour) {
  const int count = end - first;
  const int lowest = *std::min_element(marks, marks + count);
  const int highest = *std::max_element(marks, marks + count);
  const bool fresh = highest <= c.left;
  if (!fresh || lowest < c.left) {
    const int clearTo = fresh ? c.left : c.right;
    for (int y = first; y < end; ++y) {
      const int mark = marks[y - first];
      if (mark < clearTo) fillPixels(rowOf(frame, y) + mark, clearTo - mark, clearColour);
    }
  }
  for (int i = 0; i < count; ++i) marks[i] = std::max(marks[i], c.right);
  return fresh;
}

}  // namespace

BandComposer::BandComposer(int width, int height, Compositor::Kernel kernel)
    : regions(static_cast<std::size_t>((height + kBandRows - 1) / kBandRows)),
      width_(width),
      height_(height),
      keyed_(keyedRowsOf(kernel)),
      portable_(kernel == Compositor::Kernel::Portable) {}

// Files the commands by the bands they touch, in the bands to be composed, with the
// part of each on a screen of columns x rows.
void BandComposer::fileByBands(FrameList& frameList, int columns, int rows) {
  for (auto& band : frameList.bands) band.clear();
  // composedBefore_[b]: how many of the bands above band b are composed, so that a
  // command over none of them is passed over at once.
  composedBefore_.resize(regions.size() + 1);
  composedBefore_[0] = 0;
  for (std::size_t band = 0; band < regions.size(); ++band) {
    composedBefore_[band + 1] = composedBefore_[band] + (regions[band].empty() ? 0 : 1);
  }
  const auto count = static_cast<std::uint32_t>(frameList.list.size());
  frameList.shown.resize(count);
  frameList.tiles.resize(count);
  // Tiles are laid in runs when the frame is composed whole: a frame composed in part
  // has few commands to lay, and finding their tiles would cost more than it saves.
  const bool whole = std::all_of(regions.begin(), regions.end(),
                                 [&](const Columns& region) { return region.left == 0 && region.right == columns; });
  // The rows from the first band composed to the end of the last: most commands of a
  // frame composed in part lie outside them.
  const auto firstComposed =
      static_cast<int>(std::find_if(regions.begin(), regions.end(), Columns::nonEmpty) - regions.begin());
  const auto endComposed =
      static_cast<int>(regions.rend() - std::find_if(regions.rbegin(), regions.rend(), Columns::nonEmpty));
  const std::int64_t spanTop = std::int64_t{firstComposed} * kBandRows;
  const std::int64_t spanBottom = std::int64_t{endComposed} * kBandRows;
  for (std::uint32_t index = 0; index < count; ++index) {
    const Command& c = frameList.list[index];
    if (c.y >= spanBottom || std::int64_t{c.y} + c.h <= spanTop) continue;
    const int top = clampTo(c.y, rows);
    const int bottom = clampTo(std::int64_t{c.y} + c.h, rows);
    if (top >= bottom) continue;
    const int firstBand = top / kBandRows;
    const int lastBand = (bottom - 1) / kBandRows;
    if (composedBefore_[static_cast<std::size_t>(lastBand) + 1] ==
        composedBefore_[static_cast<std::size_t>(firstBand)]) {
      continue;
    }
    const Shown shown = shownPart(c, columns, rows);
    if (shown.left >= shown.right) continue;
    frameList.shown[index] = shown;
    frameList.tiles[index] = whole ? tileOf(c, shown, keyed_) : TileSource{};
    for (int band = firstBand; band <= lastBand; ++band) {
      const auto at = static_cast<std::size_t>(band);
      if (!regions[at].empty()) frameList.bands[at].push_back(index);
    }
  }
}

// Composes the bands' columns in `regions` of the frame into target.
void BandComposer::render(FrameList& frameList, const FrameBuffer& target) {
  if (!usable(target)) return;
  const int rows = std::min(height_, target.height);
  const int columns = std::min(width_, target.width);
  fileByBands(frameList, columns, rows);
  const Band frame{target.pixels, target.pitch, 0};
  for (int bandTop = 0; bandTop < rows; bandTop += kBandRows) {
    const auto band = static_cast<std::size_t>(bandTop / kBandRows);
    const Columns region = regions[band];
    if (region.empty()) continue;
    const int bandEnd = std::min(bandTop + kBandRows, rows);
    if (frameList.cleared) {
      renderClearedBand(frameList, frame, bandTop, bandEnd, region);
    } else {
      for (const std::uint32_t index : frameList.bands[band]) {
        drawClipped(frameList.list[index], frameList.shown[index], frame, bandTop, bandEnd, region);
      }
    }
  }
}

// each row, columns [region.left, mark) are cleared or drawn; a command that starts at
// or right of that mark in all its rows clears as it draws. While every row of the band
// has the same mark (tiles laid side by side, each as high as the band or higher),
// `even` holds it and done[] is not kept.
void BandComposer::renderClearedBand(const FrameList& frameList, const Band& frame, int bandTop, int bandEnd,
                                     Columns region) const {
  const Pixel clearColour = frameList.clearColour;
  int done[kBandRows] = {};
  int even = region.left;
  TileRun tiles(keyed_, frame, bandTop, bandEnd, clearColour);
  for (const std::uint32_t index : frameList.bands[static_cast<std::size_t>(bandTop / kBandRows)]) {
    const Shown& shown = frameList.shown[index];
    if (tiles.add(frameList.tiles[index], shown, region, even)) continue;
    tiles.flush();
    const int first = std::max(shown.top, bandTop);
    const int end = std::min(shown.bottom, bandEnd);
    const Drawn c(frameList.list[index], std::max(shown.left, region.left), std::min(shown.right, region.right),
                  portable_);
    if (first >= end || c.left >= c.right) continue;
    if (even >= 0 && first == bandTop && end == bandEnd) {
      const bool fresh = even <= c.left;
      const int clearTo = fresh ? c.left : c.right;
      if (even < clearTo) {
        for (int y = first; y < end; ++y) fillPixels(rowOf(frame, y) + even, clearTo - even, clearColour);
      }
      even = std::max(even, c.right);
      drawRows(c, keyed_, frame, first, end, fresh, clearColour);
      continue;
    }
    if (even >= 0) {
      std::fill(std::begin(done), std::end(done), even);
      even = -1;
    }
    const bool fresh = clearBefore(c, done + (first - bandTop), frame, first, end, clearColour);
    drawRows(c, keyed_, frame, first, end, fresh, clearColour);
  }
  tiles.flush();
  for (int y = bandTop; y < bandEnd; ++y) {
    const int mark = even >= 0 ? even : done[y - bandTop];
    if (mark < region.right) fillPixels(rowOf(frame, y) + mark, region.right - mark, clearColour);
  }
}

// The command's part in the band's rows and the region's columns, drawn over what is there.
void BandComposer::drawClipped(const Command& command, const Shown& shown, const Band& frame, int bandTop, int bandEnd,
                               Columns region) const {
  const int first = std::max(shown.top, bandTop);
  const int end = std::min(shown.bottom, bandEnd);
  const Drawn c(command, std::max(shown.left, region.left), std::min(shown.right, region.right), portable_);
  if (first < end && c.left < c.right) drawRows(c, keyed_, frame, first, end, false, 0);
}

// The regions as rectangles of the target, bands with the same columns joined.
void BandComposer::listChanged(const FrameBuffer& target, std::vector<FrameRect>& changed) const {
  changed.clear();
  if (!usable(target)) return;
  const int rows = std::min(height_, target.height);
  for (int top = 0; top < rows; top += kBandRows) {
    const Columns region = regions[static_cast<std::size_t>(top / kBandRows)];
    if (region.empty()) continue;
    const int bottom = std::min(top + kBandRows, rows);
    FrameRect* last = changed.empty() ? nullptr : &changed.back();
    if (last != nullptr && last->y + last->h == top && last->x == region.left && last->x + last->w == region.right) {
      last->h = bottom - last->y;
    } else {
      changed.push_back(FrameRect{region.left, top, region.right - region.left, bottom - top});
    }
  }
}

bool BandComposer::usable(const FrameBuffer& target) const {
  const int columns = std::min(width_, target.width);
  return target.pixels != nullptr && std::min(height_, target.height) > 0 && columns > 0 && target.pitch >= columns;
}

}  // namespace tromml::platform::compositing
