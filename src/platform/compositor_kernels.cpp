// The kernels of compositor_kernels.h, the list of those this processor runs, and the one
// the game uses.
#include "platform/compositor_kernels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TROMML_X86_KERNELS 1
#endif

#include "platform/canvas.h"
#include "platform/stderr_report.h"

namespace tromml::platform {

namespace compositing {

namespace {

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

}  // namespace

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

namespace {

// One channel of `over` laid on `under` with `alpha` (0 to 255) of its own, rounded.
constexpr Pixel blendChannel(Pixel over, Pixel under, Pixel alpha, int shift) {
  const Pixel a = (over >> shift) & 0xFF;
  const Pixel b = (under >> shift) & 0xFF;
  return ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
}

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace compositing

std::vector<Compositor::Kernel> Compositor::allKernels() { return {Kernel::Portable, Kernel::Avx2, Kernel::Avx512}; }

std::vector<Compositor::Kernel> Compositor::availableKernels() {
  std::vector<Kernel> kernels{Kernel::Portable};
#ifdef TROMML_X86_KERNELS
  if (__builtin_cpu_supports("avx2")) kernels.push_back(Kernel::Avx2);
  if (__builtin_cpu_supports("avx512f")) kernels.push_back(Kernel::Avx512);
#endif
  return kernels;
}

Compositor::Kernel Compositor::bestKernel() {
  const std::vector<Kernel> available = availableKernels();
  const char* const asked = std::getenv("TROMML_KERNEL");
  if (asked == nullptr || *asked == '\0') return available.back();
  const std::optional<Kernel> named = kernelNamed(asked);
  if (named && std::find(available.begin(), available.end(), *named) != available.end()) return *named;
  reportRefused(std::string("TROMML_KERNEL=") + asked + " is no kernel this processor runs, using " +
                kernelName(available.back()));
  return available.back();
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

std::optional<Compositor::Kernel> Compositor::kernelNamed(std::string_view name) {
  for (const Kernel kernel : allKernels()) {
    if (name == kernelName(kernel)) return kernel;
  }
  return std::nullopt;
}

}  // namespace tromml::platform
