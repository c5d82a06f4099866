// Pixel-exact collision of two 32 x 32 coins overlapping by half without touching:
// the word-wise mask test against a plain walk over the overlapping pixels.
// Run: build/<dir>/bench/collision_bench (Release); compare Masks with PixelWalk.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/sprites.h"

namespace {

using tromml::platform::Image;
using tromml::platform::Pixel;
using tromml::platform::Sprite;

constexpr Pixel kKey = 0xFF00FF;
// A coin's opaque columns are 9 to 23, so the second coin's land on 25 to 39 and column 24 stays
// free. The pictures still share columns 16 to 31 over 32 rows, 512 pixels.
constexpr int kOffset = 16;

Sprite coin() {
  Image image(32, 32, kKey);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) <= 49) image.at(x, y) = 0xE0C020;
    }
  }
  Sprite sprite(std::move(image));
  sprite.setKey(kKey);
  return sprite;
}

bool pixelWalk(const Sprite& a, int ax, int ay, const Sprite& b, int bx, int by) {
  // The overlap is half-open; pictures that lie apart give right <= left or bottom <= top, so the
  // loops don't run and the result is false.
  const int left = std::max(ax, bx);
  const int right = std::min(ax + a.width(), bx + b.width());
  const int top = std::max(ay, by);
  const int bottom = std::min(ay + a.height(), by + b.height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Subtracting each position gives that sprite's own pixel: x = 20 is column 20 of a but
      // column 4 of b placed at 16.
      if (a.image().at(x - ax, y - ay) != a.key() && b.image().at(x - bx, y - by) != b.key()) return true;
    }
  }
  return false;
}

void Masks(benchmark::State& state) {
  const Sprite a = coin();
  const Sprite b = coin();
  if (tromml::platform::pixelCollision(a, 0, 0, b, kOffset, 0)) state.SkipWithError("the coins touch");
  for (auto _ : state) {
    int offset = kOffset;
    // Makes the offset opaque to the compiler, which could otherwise compute the unchanging result
    // once outside the loop.
    benchmark::DoNotOptimize(offset);
    benchmark::DoNotOptimize(tromml::platform::pixelCollision(a, 0, 0, b, offset, 0));
  }
}
BENCHMARK(Masks);

void PixelWalk(benchmark::State& state) {
  const Sprite a = coin();
  const Sprite b = coin();
  // A touch would end the walk early, timing fewer than the full 512 pixels.
  if (pixelWalk(a, 0, 0, b, kOffset, 0)) state.SkipWithError("the coins touch");
  for (auto _ : state) {
    int offset = kOffset;
    benchmark::DoNotOptimize(offset);
    benchmark::DoNotOptimize(pixelWalk(a, 0, 0, b, offset, 0));
  }
}
BENCHMARK(PixelWalk);

}  // namespace
