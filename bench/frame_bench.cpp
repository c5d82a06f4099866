// A typical frame: the screen cleared and covered with 768 colour-keyed 32 x 32 sprites,
// composed into a 1024 x 768 back buffer, against writing the same 3 MiB with memset.
//   Frame/<kernel>  with each colour-keyed kernel this processor has; the game uses the one
//                   Frame/chosen names (also run as Frame/chosen:<kernel>)
//   SameFrame       recording the typical frame and finding it equal to the one on show
// Run: build/<dir>/bench/frame_bench (Release); compare Frame with Memset.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/compositor.h"

namespace {

using tromml::platform::Compositor;
using tromml::platform::FrameBuffer;
using tromml::platform::Image;
using tromml::platform::Pixel;
using tromml::platform::Sprite;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr Pixel kKey = 0xFF00FF;

// The back buffer, aligned to cache lines as the device's is.
class Screen {
 public:
  static constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * sizeof(Pixel);
  Screen() : pixels_(static_cast<Pixel*>(std::aligned_alloc(64, kBytes))) { std::memset(pixels_, 0, kBytes); }
  ~Screen() { std::free(pixels_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  Pixel* data() { return pixels_; }

 private:
  Pixel* pixels_;
};

bool inCircle(int x, int y, int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

Sprite makeSprite(bool (*opaque)(int, int), Pixel colour) {
  Image image(32, 32, kKey);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (opaque(x, y)) image.at(x, y) = colour + static_cast<Pixel>((x ^ y) & 7);
    }
  }
  Sprite sprite(std::move(image));
  sprite.setKey(kKey);
  return sprite;
}

std::vector<Sprite> sprites() {
  std::vector<Sprite> made;
  made.push_back(
      makeSprite([](int x, int y) { return inCircle(x, y, 16, 16, 12) && !inCircle(x, y, 16, 16, 5); }, 0xE0C020));
  made.push_back(makeSprite(
      [](int x, int y) {
        const bool head = inCircle(x, y, 16, 7, 6);
        const bool body = x >= 9 && x <= 22 && y >= 13 && y <= 23;
        const bool arms = y >= 14 && y <= 16 && x >= 3 && x <= 28;
        const bool legs = y >= 24 && ((x >= 10 && x <= 13) || (x >= 18 && x <= 21));
        return head || body || arms || legs;
      },
      0x3060C0));
  made.push_back(makeSprite([](int x, int y) { return y >= 4 + (x % 8 < 4 ? 0 : 3); }, 0x40A040));
  return made;
}

void recordTypicalFrame(Compositor& compositor, const std::vector<Sprite>& shapes) {
  compositor.clear(0x000000);
  for (int row = 0; row < kHeight / 32; ++row) {
    for (int column = 0; column < kWidth / 32; ++column) {
      compositor.blitKeyed(shapes[static_cast<std::size_t>(row + column) % shapes.size()], column * 32, row * 32);
    }
  }
}

void Frame(benchmark::State& state, Compositor::Kernel kernel) {
  const std::vector<Sprite> shapes = sprites();
  Screen screen;
  const FrameBuffer target{screen.data(), kWidth, kWidth, kHeight};
  Compositor compositor(kWidth, kHeight, kernel);
  for (auto _ : state) {
    recordTypicalFrame(compositor, shapes);
    compositor.compose(target);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

void SameFrame(benchmark::State& state) {
  const std::vector<Sprite> shapes = sprites();
  Screen screen;
  Compositor compositor(kWidth, kHeight);
  recordTypicalFrame(compositor, shapes);
  compositor.compose(FrameBuffer{screen.data(), kWidth, kWidth, kHeight});
  for (auto _ : state) {
    recordTypicalFrame(compositor, shapes);
    if (!compositor.sameAsComposed()) state.SkipWithError("the same frame was not found equal");
    compositor.dropFrame();
  }
}
BENCHMARK(SameFrame);

const bool registered = [] {
  for (const Compositor::Kernel kernel : Compositor::availableKernels()) {
    benchmark::RegisterBenchmark((std::string("Frame/") + Compositor::kernelName(kernel)).c_str(), Frame, kernel);
  }
  benchmark::RegisterBenchmark(
      (std::string("Frame/chosen:") + Compositor::kernelName(Compositor::bestKernel())).c_str(), Frame,
      Compositor::bestKernel());
  return true;
}();

void Memset(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    std::memset(screen.data(), 0, Screen::kBytes);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Memset);

}  // namespace
