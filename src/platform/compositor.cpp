// The frame's display list and its renderer. Commands are kept in recording order, and
// filed by bands of 8 rows when composed; compose() finishes the frame band by band,
// laying the commands that touch a band over it in their order, so a band is done while
// it sits in the cache. The clear is folded in: a command drawn onto still-empty columns writes the
// clear colour into its own transparent pixels, so each pixel of the frame is written
// once in the usual frame of tiles and sprites. Tiles laid side by side across a band go
// to the kernel as one run (TileRun), so a new screen of hundreds of tiles pays a call per
// run and not per tile. Each command holds on to the pixels it shows, so a sprite may be
// changed or freed before the frame is presented.
//
// Only what changed is composed. The new list is matched, in order, against the list of
// the frame in the target: equal commands show equal pixels (see `composed`), so a pixel
// that no unmatched command of either list covers has the same commands in the same order
// over the same clear, and keeps its value. Each band is composed in the columns its
// unmatched commands span, and nowhere else.
// Called by the Platform facade: recording during the frame, compose() at the flip.
#include "platform/compositor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TROMML_X86_KERNELS 1
#endif

#include "platform/canvas.h"

namespace tromml::platform {

namespace {

constexpr int kBandRows = 8;
// A frame that records more than this many commands without being presented is
// flattened into one picture, so the list cannot grow without bound.
constexpr std::size_t kMaxCommands = 1u << 16;
// The command list's first room; doubled from there, it runs out at kMaxCommands.
constexpr std::size_t kFirstRoom = 256;
static_assert(kMaxCommands % kFirstRoom == 0 && std::has_single_bit(kMaxCommands / kFirstRoom),
              "the command list's room, doubled from kFirstRoom, must run out at kMaxCommands");
// Matching the lists looks this many commands ahead for the next equal pair after a
// difference, and gives up (composing the frame whole) after this many differences.
constexpr std::size_t kLookAhead = 4;
constexpr std::size_t kMaxUnmatched = 128;

enum class Kind : std::uint32_t { Fill, Outline, Blit, BlitKeyed, BlendKeyed, Text };

// What a frame records for each drawing call. Kept small: a frame records and compares
// hundreds of them, and the part of it on the screen is worked out only for the few that
// are composed or differ from the frame on show.
struct Command {
  Kind kind = Kind::Fill;
  Pixel colour = 0;
  // The whole rectangle, before clipping (its far edges are worked out in 64 bits).
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // What it shows, kept alive by the frame's list until the frame is composed: the Image
  // of a blit, the TextImage of a text. A keyed blit's shape is the sprite's
  // CollisionMask for the vector kernels, its OpaqueRuns for the portable one.
  const void* picture = nullptr;
  const void* keyedShape = nullptr;

  // Compared as bytes, all at once: the record has no padding.
  bool operator==(const Command& other) const { return std::memcmp(this, &other, sizeof(Command)) == 0; }
};
static_assert(std::has_unique_object_representations_v<Command>);

int clampTo(std::int64_t value, int limit) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, limit)); }

// The part of a command on a screen of columns x rows: columns [left, right), rows [top,
// bottom); empty when left >= right or top >= bottom.
struct Shown {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

Shown shownPart(const Command& c, int columns, int rows) {
  return Shown{clampTo(c.x, columns), clampTo(std::int64_t{c.x} + c.w, columns), clampTo(c.y, rows),
               clampTo(std::int64_t{c.y} + c.h, rows)};
}

// A command as the kernels draw it: its box, the columns [left, right) to draw, and what
// it shows.
struct Drawn {
  Kind kind;
  Pixel colour;
  int x;
  int y;
  int w;
  int h;
  int left;
  int right;
  const Image* image;
  const OpaqueRuns* runs;
  const CollisionMask* mask;
  const TextImage* text;

  Drawn(const Command& c, int from, int to, bool portable)
      : kind(c.kind),
        colour(c.colour),
        x(c.x),
        y(c.y),
        w(c.w),
        h(c.h),
        left(from),
        right(to),
        image(c.kind == Kind::Text ? nullptr : static_cast<const Image*>(c.picture)),
        runs(portable || c.kind == Kind::BlendKeyed ? static_cast<const OpaqueRuns*>(c.keyedShape) : nullptr),
        mask(portable || c.kind == Kind::BlendKeyed ? nullptr : static_cast<const CollisionMask*>(c.keyedShape)),
        text(c.kind == Kind::Text ? static_cast<const TextImage*>(c.picture) : nullptr) {}
};

// The columns [left, right) of a band to compose; none when left >= right.
struct Columns {
  int left = 0;
  int right = 0;

  bool empty() const { return left >= right; }
  static bool nonEmpty(const Columns& columns) { return !columns.empty(); }
  void add(int from, int to) {
    left = empty() ? from : std::min(left, from);
    right = empty() ? to : std::max(right, to);
  }
};

// The frame's memory seen from row `top` on.
struct Band {
  Pixel* pixels = nullptr;
  int pitch = 0;
  int top = 0;
};

Pixel* rowOf(const Band& band, int y) {
  return band.pixels + static_cast<std::size_t>(y - band.top) * static_cast<std::size_t>(band.pitch);
}

// A colour-keyed sprite shown whole across its columns, as a kernel's tile loop lays it:
// its pixels and its opaque bits (one mask word a row) from its top row on. `pixels` is
// null for any other command.
struct TileSource {
  const Pixel* pixels = nullptr;
  const std::uint64_t* bits = nullptr;
  int width = 0;
  int y = 0;
};

// One tile in a band: where its rows start in the frame, in the sprite and in its mask.
struct Tile {
  Pixel* line;
  const Pixel* source;
  const std::uint64_t* bits;
  int width;
};

// Copies a short run of pixels in 16-byte pieces, the last piece overlapping the one
// before it; most runs of a sprite are a few dozen pixels, too short for a memcpy call.
[[gnu::always_inline]] inline void copyRun(Pixel* to, const Pixel* from, int count) {
  if (count > 64) {
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
  } else if (count >= 4) {
    int done = 0;
    for (; done + 4 <= count; done += 4) std::memcpy(to + done, from + done, 16);
    if (done < count) std::memcpy(to + count - 4, from + count - 4, 16);
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}

void fillRows(const Drawn& c, const Band& target, int first, int end) {
  for (int y = first; y < end; ++y) std::fill(rowOf(target, y) + c.left, rowOf(target, y) + c.right, c.colour);
}

void outlineRows(const Drawn& c, const Band& target, int first, int end) {
  const std::int64_t lastRow = std::int64_t{c.y} + c.h - 1;
  const std::int64_t rightEdge = std::int64_t{c.x} + c.w - 1;
  const bool leftShown = c.x >= c.left && c.x < c.right;
  const bool rightShown = rightEdge >= c.left && rightEdge < c.right;
  for (int y = first; y < end; ++y) {
    Pixel* line = rowOf(target, y);
    if (y == c.y || y == lastRow) {
      std::fill(line + c.left, line + c.right, c.colour);
    } else {
      if (leftShown) line[c.x] = c.colour;
      if (rightShown) line[rightEdge] = c.colour;
    }
  }
}

void blitRows(const Drawn& c, const Band& target, int first, int end) {
  const Image& image = *c.image;
  for (int y = first; y < end; ++y) {
    const Pixel* source = image.pixels.data() + static_cast<std::size_t>(y - c.y) * image.width + (c.left - c.x);
    std::memcpy(rowOf(target, y) + c.left, source, static_cast<std::size_t>(c.right - c.left) * sizeof(Pixel));
  }
}

// Colour-keyed rows, portable: the sprite's opaque runs are copied. Over a fresh clear
// (kOverClear) the key pixels between the runs get the clear colour in the same pass.
template <bool kOverClear>
void blitKeyedRows(const Drawn& c, const Band& target, int first, int end, Pixel clear) {
  const Image& image = *c.image;
  const OpaqueRuns& runs = *c.runs;
  const int x = static_cast<int>(c.x);
  for (int y = first; y < end; ++y) {
    const auto row = static_cast<std::size_t>(y - c.y);
    const Pixel* source = image.pixels.data() + row * image.width;
    Pixel* line = rowOf(target, y);
    int done = c.left;
    const OpaqueRuns::Run* stop = runs.runs.data() + runs.rowStart[row + 1];
    for (const OpaqueRuns::Run* run = runs.runs.data() + runs.rowStart[row]; run != stop; ++run) {
      const int from = std::max(x + run->x, c.left);
      const int to = std::min(x + run->x + run->length, c.right);
      if (from >= to) continue;
      if (kOverClear) fillPixels(line + done, from - done, clear);
      copyRun(line + from, source + (from - x), to - from);
      done = to;
    }
    if (kOverClear) fillPixels(line + done, c.right - done, clear);
  }
}

// One channel of `over` laid on `under` with `alpha` (0 to 255) of its own, rounded.
constexpr Pixel blendChannel(Pixel over, Pixel under, Pixel alpha, int shift) {
  const Pixel a = (over >> shift) & 0xFF;
  const Pixel b = (under >> shift) & 0xFF;
  return ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
}

// A colour-keyed sprite laid see-through: each opaque pixel is mixed with the pixel under
// it, the sprite's share being the command's colour (0 to 255). Rare (a ghost a frame), so
// one portable loop serves every kernel.
void blendKeyedRows(const Drawn& c, const Band& target, int first, int end) {
  const Image& image = *c.image;
  const OpaqueRuns& runs = *c.runs;
  const Pixel alpha = c.colour;
  for (int y = first; y < end; ++y) {
    const auto row = static_cast<std::size_t>(y - c.y);
    const Pixel* source = image.pixels.data() + row * image.width;
    Pixel* line = rowOf(target, y);
    const OpaqueRuns::Run* stop = runs.runs.data() + runs.rowStart[row + 1];
    for (const OpaqueRuns::Run* run = runs.runs.data() + runs.rowStart[row]; run != stop; ++run) {
      const int from = std::max(c.x + run->x, c.left);
      const int to = std::min(c.x + run->x + run->length, c.right);
      for (int x = from; x < to; ++x) {
        const Pixel over = source[x - c.x];
        line[x] = blendChannel(over, line[x], alpha, 16) | blendChannel(over, line[x], alpha, 8) |
                  blendChannel(over, line[x], alpha, 0);
      }
    }
  }
}

#ifdef TROMML_X86_KERNELS
// 16 pixels of a sprite where `lanes` are set, `background` elsewhere. The whole row is
// loaded and blended, which costs less than loading through the mask.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i blendWide(__mmask16 lanes, __m512i background,
                                                                        const Pixel* pixels) {
  return _mm512_mask_blend_epi32(lanes, background, _mm512_loadu_si512(pixels));
}

// One tile of kVectors x 16 pixels, `rows` rows, over a fresh clear. The width is known
// here, so a row is its stores and nothing else: the tile loop is bound by instructions
// as much as by memory.
template <int kVectors>
[[gnu::target("avx512f"), gnu::always_inline]] inline void layTileWide(const Tile& tile, int rows, std::size_t pitch,
                                                                       __m512i background) {
  const Pixel* source = tile.source;
  Pixel* line = tile.line;
  for (int row = 0; row < rows; ++row, source += kVectors * 16, line += pitch) {
    const std::uint64_t opaque = tile.bits[row];
    for (int vector = 0; vector < kVectors; ++vector) {
      const auto lanes = static_cast<__mmask16>(opaque >> (vector * 16));
      _mm512_storeu_si512(line + vector * 16, blendWide(lanes, background, source + vector * 16));
    }
  }
}

// Tiles of 16, 32, 48 or 64 pixels laid side by side over a fresh clear, `rows` rows each.
[[gnu::target("avx512f")]] void layTilesWide(const Tile* tiles, int count, int rows, std::size_t pitch, Pixel clear) {
  const __m512i background = _mm512_set1_epi32(static_cast<int>(clear));
  for (const Tile* tile = tiles; tile != tiles + count; ++tile) {
    switch (tile->width) {
      case 16:
        layTileWide<1>(*tile, rows, pitch, background);
        break;
      case 32:
        layTileWide<2>(*tile, rows, pitch, background);
        break;
      case 48:
        layTileWide<3>(*tile, rows, pitch, background);
        break;
      default:  // 64: tileOf() takes no other width
        layTileWide<4>(*tile, rows, pitch, background);
        break;
    }
  }
}

// With 512-bit vectors a keyed row is laid down 16 pixels at a time with the sprite's
// opaque-pixel bits as the lane mask: no branches on the picture.
template <bool kOverClear>
[[gnu::target("avx512f")]] void blitKeyedRowsWide(const Drawn& c, const Band& target, int first, int end, Pixel clear) {
  const Image& image = *c.image;
  const CollisionMask& mask = *c.mask;
  const __m512i background = _mm512_set1_epi32(static_cast<int>(clear));
  // The shown columns in the sprite's own coordinates.
  const int from = static_cast<int>(c.left - c.x);
  const int to = static_cast<int>(c.right - c.x);
  if (from == 0 && to == image.width && to % 16 == 0 && to <= 64) {
    // The usual sprite, a tile of 16, 32 or 64 pixels shown whole: one mask word a row.
    for (int y = first; y < end; ++y) {
      const auto row = static_cast<std::size_t>(y - c.y);
      const Pixel* source = image.pixels.data() + row * image.width;
      std::uint64_t opaque = mask.bits[row];
      Pixel* line = rowOf(target, y) + c.left;
      for (int column = 0; column < to; column += 16, opaque >>= 16) {
        const auto lanes = static_cast<__mmask16>(opaque);
        if (kOverClear) {
          _mm512_storeu_si512(line + column, blendWide(lanes, background, source + column));
        } else {
          _mm512_mask_storeu_epi32(line + column, lanes, _mm512_maskz_loadu_epi32(lanes, source + column));
        }
      }
    }
    return;
  }
  for (int y = first; y < end; ++y) {
    const auto row = static_cast<std::size_t>(y - c.y);
    const Pixel* source = image.pixels.data() + row * image.width;
    const std::uint64_t* bits = mask.bits.data() + row * mask.wordsPerRow;
    Pixel* line = rowOf(target, y) + c.left;
    for (int column = from; column < to; column += 16) {
      const int word = column >> 6;
      const int shift = column & 63;
      std::uint64_t opaque = bits[word] >> shift;
      if (shift > 48 && word + 1 < mask.wordsPerRow) opaque |= bits[word + 1] << (64 - shift);
      const auto shown = static_cast<__mmask16>(to - column >= 16 ? 0xFFFFu : (1u << (to - column)) - 1u);
      const auto lanes = static_cast<__mmask16>(opaque & shown);
      const __m512i pixels = _mm512_maskz_loadu_epi32(lanes, source + column);
      if (kOverClear) {
        _mm512_mask_storeu_epi32(line + (column - from), shown, _mm512_mask_mov_epi32(background, lanes, pixels));
      } else {
        _mm512_mask_storeu_epi32(line + (column - from), lanes, pixels);
      }
    }
  }
}

// The 8 opaque-pixel bits of a mask row from column on (columns past the row read as 0).
inline std::uint32_t eightBitsAt(const std::uint64_t* bits, int wordsPerRow, int column) {
  const int word = column >> 6;
  const int shift = column & 63;
  std::uint64_t opaque = bits[word] >> shift;
  if (shift > 56 && word + 1 < wordsPerRow) opaque |= bits[word + 1] << (64 - shift);
  return static_cast<std::uint32_t>(opaque & 0xFFu);
}

// Lays down 8 pixels whose opaque bits are the low 8 of `opaque`, over `background` or
// over what `out` holds.
template <bool kOverClear>
[[gnu::target("avx2"), gnu::always_inline]] inline void layEight(Pixel* out, const Pixel* pixels, std::uint64_t opaque,
                                                                 __m256i background, __m256i laneBits) {
  const __m256i lanes =
      _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(opaque & 0xFFu)), laneBits), laneBits);
  auto* vector = reinterpret_cast<__m256i*>(out);
  const __m256i under = kOverClear ? background : _mm256_loadu_si256(vector);
  _mm256_storeu_si256(vector,
                      _mm256_blendv_epi8(under, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels)), lanes));
}

// With 256-bit vectors, 8 pixels at a time: the opaque bits become a lane mask that picks
// between the sprite's pixels and what lies under them (the clear colour, or the pixels
// already there), and whole vectors are stored. No masked stores, which some processors
// run slowly; a piece of fewer than 8 shown pixels at a clipped edge goes pixel by pixel.
template <bool kOverClear>
[[gnu::target("avx2")]] void blitKeyedRowsAvx2(const Drawn& c, const Band& target, int first, int end, Pixel clear) {
  const Image& image = *c.image;
  const CollisionMask& mask = *c.mask;
  const __m256i background = _mm256_set1_epi32(static_cast<int>(clear));
  const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const int from = static_cast<int>(c.left - c.x);
  const int to = static_cast<int>(c.right - c.x);
  if (from == 0 && to == image.width && to % 8 == 0 && to <= 64) {
    // The usual sprite, a tile of up to 64 pixels shown whole: one mask word a row.
    for (int y = first; y < end; ++y) {
      const auto row = static_cast<std::size_t>(y - c.y);
      const Pixel* source = image.pixels.data() + row * image.width;
      std::uint64_t opaque = mask.bits[row];
      Pixel* line = rowOf(target, y) + c.left;
      for (int column = 0; column < to; column += 8, opaque >>= 8) {
        layEight<kOverClear>(line + column, source + column, opaque, background, laneBits);
      }
    }
    return;
  }
  for (int y = first; y < end; ++y) {
    const auto row = static_cast<std::size_t>(y - c.y);
    const Pixel* source = image.pixels.data() + row * image.width;
    const std::uint64_t* bits = mask.bits.data() + row * mask.wordsPerRow;
    Pixel* line = rowOf(target, y) + c.left;
    source += from;
    int column = 0;
    const int count = to - from;
    for (; column + 8 <= count; column += 8) {
      layEight<kOverClear>(line + column, source + column, eightBitsAt(bits, mask.wordsPerRow, from + column),
                           background, laneBits);
    }
    if (column < count) {
      std::uint32_t opaque = eightBitsAt(bits, mask.wordsPerRow, from + column);
      for (; column < count; ++column, opaque >>= 1) {
        if ((opaque & 1u) != 0) {
          line[column] = source[column];
        } else if (kOverClear) {
          line[column] = clear;
        }
      }
    }
  }
}

// Tiles of 8 to 64 pixels laid side by side over a fresh clear, `rows` rows each.
[[gnu::target("avx2")]] void layTilesAvx2(const Tile* tiles, int count, int rows, std::size_t pitch, Pixel clear) {
  const __m256i background = _mm256_set1_epi32(static_cast<int>(clear));
  const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  for (const Tile* tile = tiles; tile != tiles + count; ++tile) {
    const auto width = static_cast<std::size_t>(tile->width);
    const Pixel* source = tile->source;
    Pixel* line = tile->line;
    for (int row = 0; row < rows; ++row, source += width, line += pitch) {
      std::uint64_t opaque = tile->bits[row];
      for (std::size_t column = 0; column < width; column += 8, opaque >>= 8) {
        layEight<true>(line + column, source + column, opaque, background, laneBits);
      }
    }
  }
}
#endif

// One row of blended text. Every pixel is blended, the uncovered ones with a weight of 0,
// which gives back exactly the pixel under them: without a test on the coverage, the
// loop runs in vectors. The coverage is bytes, which could alias the pixels as far as
// the compiler knows: restrict says they do not.
[[gnu::always_inline]] inline void blendRow(Pixel* __restrict line, const std::uint8_t* __restrict coverage, int count,
                                            Pixel colour) {
  for (int column = 0; column < count; ++column) line[column] = blendPixel(line[column], colour, coverage[column]);
}

// Blended text rows; compiled for each kernel's vectors too (below).
[[gnu::always_inline]] inline void blendTextRows(const Drawn& c, const Band& target, int first, int end) {
  const TextImage& text = *c.text;
  for (int y = first; y < end; ++y) {
    blendRow(rowOf(target, y) + c.left,
             text.coverage.data() + static_cast<std::size_t>(y - c.y) * text.width + (c.left - c.x), c.right - c.left,
             c.colour);
  }
}

void textRows(const Drawn& c, const Band& target, int first, int end) { blendTextRows(c, target, first, end); }

#ifdef TROMML_X86_KERNELS
[[gnu::target("avx2")]] void textRowsAvx2(const Drawn& c, const Band& target, int first, int end) {
  blendTextRows(c, target, first, end);
}

[[gnu::target("avx512f,avx512bw")]] void textRowsWide(const Drawn& c, const Band& target, int first, int end) {
  blendTextRows(c, target, first, end);
}
#endif

// The colour-keyed rows of a kernel, drawn over a fresh clear or over what is there, and
// its text rows.
struct KeyedRows {
  void (*overClear)(const Drawn&, const Band&, int, int, Pixel);
  void (*overPixels)(const Drawn&, const Band&, int, int, Pixel);
  void (*text)(const Drawn&, const Band&, int, int);
  // Lays a run of tiles over a fresh clear: sprites shown whole whose width is a multiple
  // of tileStep, at most 64 (one mask word a row). None in the portable kernel.
  void (*tiles)(const Tile*, int, int, std::size_t, Pixel);
  int tileStep;
};

KeyedRows keyedRowsOf(Compositor::Kernel kernel) {
#ifdef TROMML_X86_KERNELS
  if (kernel == Compositor::Kernel::Avx512)
    return {blitKeyedRowsWide<true>, blitKeyedRowsWide<false>, textRowsWide, layTilesWide, 16};
  if (kernel == Compositor::Kernel::Avx2)
    return {blitKeyedRowsAvx2<true>, blitKeyedRowsAvx2<false>, textRowsAvx2, layTilesAvx2, 8};
#endif
  (void)kernel;
  return {blitKeyedRows<true>, blitKeyedRows<false>, textRows, nullptr, 0};
}

// Draws rows [first, end) of the command, already clipped to the screen. With overClear
// the rows hold nothing yet in the command's columns: they are cleared as it draws.
void drawRows(const Drawn& c, const KeyedRows& keyed, const Band& target, int first, int end, bool overClear,
              Pixel clear) {
  switch (c.kind) {
    case Kind::Fill:
      fillRows(c, target, first, end);
      return;
    case Kind::Blit:
      blitRows(c, target, first, end);
      return;
    case Kind::BlitKeyed:
      (overClear ? keyed.overClear : keyed.overPixels)(c, target, first, end, clear);
      return;
    case Kind::Outline:
    case Kind::Text:
    case Kind::BlendKeyed:
      if (overClear) {
        for (int y = first; y < end; ++y) fillPixels(rowOf(target, y) + c.left, c.right - c.left, clear);
      }
      if (c.kind == Kind::Outline) {
        outlineRows(c, target, first, end);
      } else if (c.kind == Kind::Text) {
        keyed.text(c, target, first, end);
      } else {
        blendKeyedRows(c, target, first, end);
      }
      return;
  }
}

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

// The commands of a frame in recording order. Appending is on the path of every drawing
// call, so it is a count and a slot: the storage only grows, and a slot handed out holds
// whatever it held before until the caller has filled in every field.
class CommandList {
 public:
  // True when the next append() needs more room.
  bool full() const { return count_ == capacity_; }
  // Twice the room (kFirstRoom commands at first).
  [[gnu::noinline]] void grow() {
    capacity_ = std::max(kFirstRoom, capacity_ * 2);
    storage_.resize(capacity_);
  }
  Command& append() {
    if (full()) grow();
    return storage_[count_++];
  }
  void push_back(const Command& c) { append() = c; }
  void clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Command& operator[](std::size_t index) const { return storage_[index]; }
  const Command* begin() const { return storage_.data(); }
  const Command* end() const { return storage_.data() + count_; }
  bool operator==(const CommandList& other) const {
    // An empty list may have no storage at all.
    return count_ == other.count_ &&
           (count_ == 0 || std::memcmp(begin(), other.begin(), count_ * sizeof(Command)) == 0);
  }

 private:
  std::vector<Command> storage_;
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;  // storage_.size(), kept at hand
};

// One frame's recorded drawing.
struct FrameList {
  CommandList list;
  std::vector<std::vector<std::uint32_t>> bands;  // indices into list, by band of rows, filed by compose()
  std::vector<Shown> shown;                       // by index into list, for the commands filed by compose()
  std::vector<TileSource> tiles;                  // likewise, each one's tile if it is one
  bool cleared = false;
  Pixel clearColour = 0;
  // Everything the commands point into. A sprite shown many times in a frame is kept
  // once: recentlyKept remembers what a command showed, placed by its picture's address.
  std::vector<std::shared_ptr<const void>> kept;
  struct Shows {
    const void* picture = nullptr;
    const void* keyedShape = nullptr;
  };
  static constexpr int kSlotBits = 6;
  std::array<Shows, std::size_t{1} << kSlotBits> recentlyKept{};

  // The slot of recentlyKept for a picture. Every bit of its address counts: pictures are
  // often allocated a few kilobytes apart, each with its pixels between them, so their
  // addresses' low bits tend to agree, and two sprites drawn by turns in one slot would
  // each be kept again at every command.
  static std::size_t slotOf(const void* picture) {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(picture));
    return static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }

  void forget() {
    list.clear();
    for (auto& band : bands) band.clear();
    cleared = false;
    kept.clear();
    recentlyKept.fill(Shows{});
  }
};

}  // namespace

struct Compositor::Commands {
  int width = 0;
  int height = 0;
  Kernel kernel = Kernel::Portable;
  KeyedRows keyed{};
  FrameList recording;
  // The last frame composed into a target. It keeps what it showed alive, so a sprite's
  // pixels cannot change under the same address while it is held: a sprite drawn into
  // meanwhile gets pixels of its own (copy on write). Equal addresses mean equal pixels.
  FrameList composed;
  bool composedValid = false;
  // Where the composed frame lies; only a frame composed into the same memory is composed
  // in part.
  FrameBuffer composedInto;
  bool wholeFrames = false;
  // By band: the columns the frame being composed writes.
  std::vector<Columns> regions;
  std::vector<int> composedBefore;
  // The rectangles of the target the last compose() wrote.
  std::vector<FrameRect> changed;

  // A new command of the frame showing `picture` (and a keyed sprite's shape) in its box,
  // made in place at the end of the list; null (and nothing recorded) when none of it is
  // on the screen. A long list is flattened first, so that flattening cannot drop what
  // the new command keeps. Its kind and box are filled in; the caller fills in its colour.
  [[gnu::always_inline]] Command* start(Kind kind, int x, int y, int w, int h, const void* picture = nullptr,
                                        const void* keyedShape = nullptr) {
    if (w <= 0 || h <= 0 || x >= width || y >= height || std::int64_t{x} + w <= 0 || std::int64_t{y} + h <= 0) {
      return nullptr;
    }
    if (recording.list.full()) makeRoom();
    Command& c = recording.list.append();
    c.kind = kind;
    c.colour = 0;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.picture = picture;
    c.keyedShape = keyedShape;
    return &c;
  }

  // Keeps what a command shows alive until the frame is composed: sharePicture() and
  // shareShape() give the owning pointers, and are called only when the frame does not
  // keep them yet.
  template <typename SharePicture, typename ShareShape>
  void keep(const void* picture, const void* keyedShape, SharePicture sharePicture, ShareShape shareShape) {
    FrameList::Shows& slot = recording.recentlyKept[FrameList::slotOf(picture)];
    if (slot.picture == picture && slot.keyedShape == keyedShape) return;
    recording.kept.push_back(sharePicture());
    if (keyedShape != nullptr) recording.kept.push_back(shareShape());
    slot = FrameList::Shows{picture, keyedShape};
  }

  // Files the commands by the bands they touch, in the bands to be composed, with the
  // part of each on a screen of columns x rows.
  void fileByBands(FrameList& frameList, int columns, int rows) {
    for (auto& band : frameList.bands) band.clear();
    // composedBefore[b]: how many of the bands above band b are composed, so that a
    // command over none of them is passed over at once.
    composedBefore.resize(regions.size() + 1);
    composedBefore[0] = 0;
    for (std::size_t band = 0; band < regions.size(); ++band) {
      composedBefore[band + 1] = composedBefore[band] + (regions[band].empty() ? 0 : 1);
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
      if (composedBefore[static_cast<std::size_t>(lastBand) + 1] ==
          composedBefore[static_cast<std::size_t>(firstBand)]) {
        continue;
      }
      const Shown shown = shownPart(c, columns, rows);
      if (shown.left >= shown.right) continue;
      frameList.shown[index] = shown;
      frameList.tiles[index] = whole ? tileOf(c, shown, keyed) : TileSource{};
      for (int band = firstBand; band <= lastBand; ++band) {
        const auto at = static_cast<std::size_t>(band);
        if (!regions[at].empty()) frameList.bands[at].push_back(index);
      }
    }
  }

  bool sameAsComposed() const {
    const FrameList& now = recording;
    const FrameList& then = composed;
    return composedValid && now.cleared && then.cleared && now.clearColour == then.clearColour && now.list == then.list;
  }

  // Sets `regions` to what composing the recorded frame into target must write: every
  // band, or where it differs from the composed frame lying in target.
  void findChanges(const FrameBuffer& target) {
    const int columns = std::min(width, target.width);
    std::fill(regions.begin(), regions.end(), Columns{});
    if (!recording.cleared) {
      // Drawn over what the target holds: where the commands draw.
      for (const Command& c : recording.list) mark(c, columns);
      return;
    }
    const bool overComposed = !wholeFrames && composedValid && composed.cleared &&
                              recording.clearColour == composed.clearColour && target.pixels == composedInto.pixels &&
                              target.pitch == composedInto.pitch && target.width == composedInto.width &&
                              target.height == composedInto.height;
    if (overComposed && markDifferences(columns)) return;
    std::fill(regions.begin(), regions.end(), Columns{0, columns});
  }

  // Marks the columns of the commands that the recorded and the composed list do not
  // share, matching them in order: after a difference, the next equal pair is looked for
  // a few commands ahead on either side (commands added or removed), else the two differ
  // in place. False, with regions half marked, after too many differences.
  bool markDifferences(int columns) {
    const CommandList& now = recording.list;
    const CommandList& then = composed.list;
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t unmatched = 0;
    while (i < now.size() || j < then.size()) {
      const std::size_t same = sameCommands(now, i, then, j);
      if (same > 0) {
        i += same;
        j += same;
        continue;
      }
      std::size_t skipNow = 1;
      std::size_t skipThen = 1;
      for (std::size_t k = 1; k <= kLookAhead && i < now.size() && j < then.size(); ++k) {
        if (i + k < now.size() && now[i + k] == then[j]) {
          skipThen = 0;
          skipNow = k;
          break;
        }
        if (j + k < then.size() && now[i] == then[j + k]) {
          skipNow = 0;
          skipThen = k;
          break;
        }
      }
      for (const std::size_t end = std::min(i + skipNow, now.size()); i < end; ++i) mark(now[i], columns);
      for (const std::size_t end = std::min(j + skipThen, then.size()); j < end; ++j) mark(then[j], columns);
      unmatched += skipNow + skipThen;
      if (unmatched > kMaxUnmatched) return false;
    }
    return true;
  }

  // How many commands from now[i] on equal those from then[j] on. Most of a frame equals
  // the frame on show: long stretches are compared as blocks of memory.
  static std::size_t sameCommands(const CommandList& now, std::size_t i, const CommandList& then, std::size_t j) {
    constexpr std::size_t kBlock = 32;
    const std::size_t most = std::min(now.size() - i, then.size() - j);
    std::size_t same = 0;
    while (same + kBlock <= most && std::memcmp(&now[i + same], &then[j + same], kBlock * sizeof(Command)) == 0) {
      same += kBlock;
    }
    while (same < most && now[i + same] == then[j + same]) ++same;
    return same;
  }

  void mark(const Command& c, int columns) {
    const Shown shown = shownPart(c, columns, height);
    if (shown.left >= shown.right || shown.top >= shown.bottom) return;
    for (int band = shown.top / kBandRows; band <= (shown.bottom - 1) / kBandRows; ++band) {
      regions[static_cast<std::size_t>(band)].add(shown.left, shown.right);
    }
  }

  // The regions as rectangles of the target, bands with the same columns joined.
  void listChanged(const FrameBuffer& target) {
    changed.clear();
    if (!usable(target)) return;
    const int rows = std::min(height, target.height);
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

  bool usable(const FrameBuffer& target) const {
    const int columns = std::min(width, target.width);
    return target.pixels != nullptr && std::min(height, target.height) > 0 && columns > 0 && target.pitch >= columns;
  }

  // Composes the bands' columns in `regions` of the frame into target.
  void render(FrameList& frameList, const FrameBuffer& target) {
    if (!usable(target)) return;
    const int rows = std::min(height, target.height);
    const int columns = std::min(width, target.width);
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

  // One band's columns of a frame that starts with a clear. The clear is folded in: in
  // each row, columns [region.left, mark) are cleared or drawn; a command that starts at
  // or right of that mark in all its rows clears as it draws. While every row of the band
  // has the same mark (tiles laid side by side, each as high as the band or higher),
  // `even` holds it and done[] is not kept.
  void renderClearedBand(const FrameList& frameList, const Band& frame, int bandTop, int bandEnd,
                         Columns region) const {
    const Pixel clearColour = frameList.clearColour;
    int done[kBandRows] = {};
    int even = region.left;
    TileRun tiles(keyed, frame, bandTop, bandEnd, clearColour);
    for (const std::uint32_t index : frameList.bands[static_cast<std::size_t>(bandTop / kBandRows)]) {
      const Shown& shown = frameList.shown[index];
      if (tiles.add(frameList.tiles[index], shown, region, even)) continue;
      tiles.flush();
      const int first = std::max(shown.top, bandTop);
      const int end = std::min(shown.bottom, bandEnd);
      const Drawn c(frameList.list[index], std::max(shown.left, region.left), std::min(shown.right, region.right),
                    kernel == Kernel::Portable);
      if (first >= end || c.left >= c.right) continue;
      if (even >= 0 && first == bandTop && end == bandEnd) {
        const bool fresh = even <= c.left;
        const int clearTo = fresh ? c.left : c.right;
        if (even < clearTo) {
          for (int y = first; y < end; ++y) fillPixels(rowOf(frame, y) + even, clearTo - even, clearColour);
        }
        even = std::max(even, c.right);
        drawRows(c, keyed, frame, first, end, fresh, clearColour);
        continue;
      }
      if (even >= 0) {
        std::fill(std::begin(done), std::end(done), even);
        even = -1;
      }
      const bool fresh = clearBefore(c, done + (first - bandTop), frame, first, end, clearColour);
      drawRows(c, keyed, frame, first, end, fresh, clearColour);
    }
    tiles.flush();
    for (int y = bandTop; y < bandEnd; ++y) {
      const int mark = even >= 0 ? even : done[y - bandTop];
      if (mark < region.right) fillPixels(rowOf(frame, y) + mark, region.right - mark, clearColour);
    }
  }

  // Clears what is still empty in the command's rows [first, end) up to where it draws,
  // given each row's mark, and moves the marks past it. True when it is fresh: nothing is
  // drawn yet from its left edge on, in any of its rows, so it clears as it draws.
  static bool clearBefore(const Drawn& c, int* marks, const Band& frame, int first, int end, Pixel clearColour) {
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

  // The command's part in the band's rows and the region's columns, drawn over what is there.
  void drawClipped(const Command& command, const Shown& shown, const Band& frame, int bandTop, int bandEnd,
                   Columns region) const {
    const int first = std::max(shown.top, bandTop);
    const int end = std::min(shown.bottom, bandEnd);
    const Drawn c(command, std::max(shown.left, region.left), std::min(shown.right, region.right),
                  kernel == Kernel::Portable);
    if (first < end && c.left < c.right) drawRows(c, keyed, frame, first, end, false, 0);
  }

  // The list's room runs out at kMaxCommands: there a long list is flattened.
  [[gnu::noinline]] void makeRoom() {
    if (recording.list.size() >= kMaxCommands) flatten();
    if (recording.list.full()) recording.list.grow();
  }

  // Replaces a long list that starts with a clear by one picture of its result.
  // Without a clear the result depends on what the target already holds: keep the list.
  [[gnu::noinline]] void flatten() {
    if (!recording.cleared) return;
    Image frame(width, height);
    std::fill(regions.begin(), regions.end(), Columns{0, width});
    render(recording, FrameBuffer{frame.pixels.data(), width, width, height});
    recording.forget();
    recording.cleared = true;
    Command c;
    c.kind = Kind::Blit;
    c.w = width;
    c.h = height;
    auto picture = std::make_shared<const Image>(std::move(frame));
    c.picture = picture.get();
    recording.kept.push_back(std::move(picture));
    recording.list.push_back(c);
  }
};

std::vector<Compositor::Kernel> Compositor::availableKernels() {
  std::vector<Kernel> kernels{Kernel::Portable};
#ifdef TROMML_X86_KERNELS
  if (__builtin_cpu_supports("avx2")) kernels.push_back(Kernel::Avx2);
  if (__builtin_cpu_supports("avx512f")) kernels.push_back(Kernel::Avx512);
#endif
  return kernels;
}

// The widest vectors the processor has (bench/frame_bench runs every kernel, to check
// this choice on a processor).
Compositor::Kernel Compositor::bestKernel() {
  static const Kernel best = availableKernels().back();
  return best;
}

const char* Compositor::kernelName(Kernel kernel) {
  switch (kernel) {
    case Kernel::Avx2:
      return "avx2";
    case Kernel::Avx512:
      return "avx512";
    case Kernel::Portable:
      break;
  }
  return "portable";
}

Compositor::Compositor(int width, int height, Kernel kernel)
    : commands_(std::make_unique<Commands>()), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  const std::vector<Kernel> available = availableKernels();
  commands_->kernel =
      std::find(available.begin(), available.end(), kernel) != available.end() ? kernel : Kernel::Portable;
  commands_->keyed = keyedRowsOf(commands_->kernel);
  commands_->width = width_;
  commands_->height = height_;
  const auto bands = static_cast<std::size_t>((height_ + kBandRows - 1) / kBandRows);
  commands_->recording.bands.resize(bands);
  commands_->composed.bands.resize(bands);
  commands_->regions.resize(bands);
}

Compositor::~Compositor() = default;

bool Compositor::empty() const { return commands_->recording.list.empty() && !commands_->recording.cleared; }

void Compositor::clear(Pixel colour) {
  // Everything recorded so far lies under the clear: forget it.
  commands_->recording.forget();
  commands_->recording.cleared = true;
  commands_->recording.clearColour = colour;
}

void Compositor::fillRect(int x, int y, int w, int h, Pixel colour) {
  if (Command* c = commands_->start(Kind::Fill, x, y, w, h)) c->colour = colour;
}

void Compositor::outlineRect(int x, int y, int w, int h, Pixel colour) {
  if (Command* c = commands_->start(Kind::Outline, x, y, w, h)) c->colour = colour;
}

void Compositor::blit(const Sprite& sprite, int x, int y) {
  const Image& image = sprite.image();
  if (!commands_->start(Kind::Blit, x, y, image.width, image.height, &image)) return;
  commands_->keep(
      &image, nullptr, [&] { return sprite.sharedImage(); }, [] { return nullptr; });
}

void Compositor::blitKeyed(const Sprite& sprite, int x, int y) {
  Commands& commands = *commands_;
  const Image& image = sprite.image();
  if (commands.kernel == Kernel::Portable) {
    const OpaqueRuns& runs = sprite.opaqueRuns();
    if (!commands.start(Kind::BlitKeyed, x, y, image.width, image.height, &image, &runs)) return;
    commands.keep(
        &image, &runs, [&] { return sprite.sharedImage(); }, [&] { return sprite.sharedOpaqueRuns(); });
  } else {
    const CollisionMask& mask = sprite.collisionMask();
    if (!commands.start(Kind::BlitKeyed, x, y, image.width, image.height, &image, &mask)) return;
    commands.keep(
        &image, &mask, [&] { return sprite.sharedImage(); }, [&] { return sprite.sharedCollisionMask(); });
  }
}

void Compositor::blendKeyed(const Sprite& sprite, int x, int y, std::uint8_t alpha) {
  Commands& commands = *commands_;
  const Image& image = sprite.image();
  const OpaqueRuns& runs = sprite.opaqueRuns();
  Command* c = commands.start(Kind::BlendKeyed, x, y, image.width, image.height, &image, &runs);
  if (c == nullptr) return;
  c->colour = alpha;
  commands.keep(
      &image, &runs, [&] { return sprite.sharedImage(); }, [&] { return sprite.sharedOpaqueRuns(); });
}

void Compositor::blendText(std::shared_ptr<const TextImage> text, int x, int y, Pixel colour) {
  if (!text || text->coverage.size() < static_cast<std::size_t>(text->width) * static_cast<std::size_t>(text->height)) {
    return;
  }
  Command* c = commands_->start(Kind::Text, x, y, text->width, text->height, text.get());
  if (c == nullptr) return;
  c->colour = colour;
  commands_->keep(
      text.get(), nullptr, [&] { return text; }, [] { return nullptr; });
}

void Compositor::compose(const FrameBuffer& target) {
  Commands& commands = *commands_;
  commands.findChanges(target);
  commands.render(commands.recording, target);
  commands.listChanged(target);
  // What was drawn into a target becomes the frame the next one is compared with.
  commands.composedValid = target.pixels != nullptr;
  commands.composedInto = target;
  std::swap(commands.recording, commands.composed);
  commands.recording.forget();
}

bool Compositor::sameAsComposed() const { return commands_->sameAsComposed(); }

void Compositor::dropFrame() { commands_->recording.forget(); }

const std::vector<FrameRect>& Compositor::changedAreas() const { return commands_->changed; }

void Compositor::composeWhole(bool whole) { commands_->wholeFrames = whole; }

void Compositor::forgetComposed() {
  commands_->composed.forget();
  commands_->composedValid = false;
}

}  // namespace tromml::platform
