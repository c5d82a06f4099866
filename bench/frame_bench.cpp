// A typical frame: the screen cleared and covered with 768 colour-keyed 32 x 32 sprites,
// composed into a 1024 x 768 back buffer, against writing the same 3 MiB with memset.
//   Frame/<kernel>  the typical frame composed whole with each colour-keyed kernel this
//                   processor has; the game uses the one Frame/chosen names (also run as
//                   Frame/chosen:<kernel>)
//   Frame/walking   a game frame after the one on show: the typical frame as the level's
//                   screen, the player drawn over it and the heads-up display's two lines;
//                   the player has moved one cell
//   Frame/coin      the same, the player has eaten a coin: the coin is gone and the coin
//                   count's text changed
//   Frame/screen    the same, the player has paged to a new screen: every tile changed
//                   (these three with the game's kernel, and as Frame/<name>/<kernel> with
//                   each kernel this processor has)
//   SameFrame       recording the typical frame and finding it equal to the one on show
// Each Frame benchmark records the frame's commands and composes them. The game's kernel
// is the widest this processor has, or the one TROMML_KERNEL names; the context printed
// before the results names it and the kernels this processor lacks.
// Run: build/<dir>/bench/frame_bench (Release); compare each Frame with Memset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/fonts.h"

namespace {

using tromml::platform::Compositor;
using tromml::platform::FrameBuffer;
using tromml::platform::Image;
using tromml::platform::Pixel;
using tromml::platform::Sprite;
using tromml::platform::TextImage;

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
    compositor.forgetComposed();  // composed whole, as a frame after a new screen
    compositor.compose(target);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

// A line of the heads-up display: 8 pixel wide strokes, a pattern of its own for each count.
std::shared_ptr<const TextImage> hudText(int count) {
  auto text = std::make_shared<TextImage>();
  text->width = 160;
  text->height = 16;
  text->coverage.resize(static_cast<std::size_t>(text->width) * text->height);
  for (int y = 0; y < text->height; ++y) {
    for (int x = 0; x < text->width; ++x) {
      const bool stroke = ((x / 8 + y / 4 + count) % 3) == 0;
      text->coverage[static_cast<std::size_t>(y) * text->width + x] = stroke ? static_cast<std::uint8_t>(255 - x) : 0;
    }
  }
  return text;
}

// What a game frame shows: a screen of tiles (the variant picks the arrangement), a coin
// unless it is eaten, the player, and the heads-up display of coins and lives.
struct GameFrame {
  int screen = 0;
  int playerColumn = 10;
  bool coinShown = true;
  int coins = 3;
};

class GameFrames {
 public:
  GameFrames() : shapes_(sprites()), player_(shapes_[1]), coin_(shapes_[0]) {
    for (int count = 0; count < 5; ++count) texts_.push_back(hudText(count));
  }

  void record(Compositor& compositor, const GameFrame& frame) const {
    compositor.clear(0x000000);
    for (int row = 0; row < kHeight / 32; ++row) {
      for (int column = 0; column < kWidth / 32; ++column) {
        const auto shape = static_cast<std::size_t>(row + column + frame.screen) % shapes_.size();
        compositor.blitKeyed(shapes_[shape], column * 32, row * 32);
      }
    }
    if (frame.coinShown) compositor.blitKeyed(coin_, 11 * 32, 12 * 32);
    compositor.blitKeyed(player_, frame.playerColumn * 32, 12 * 32);
    for (int line = 0; line < 2; ++line) {
      const auto& text = texts_[static_cast<std::size_t>(line == 0 ? frame.coins : 4)];
      const int y = 18 * (line + 1);
      compositor.blendText(text, 9, y - 1, 0x05059B);
      compositor.blendText(text, 11, y + 1, 0x0505FF);
      compositor.blendText(text, 10, y, 0x050505);
    }
  }

 private:
  std::vector<Sprite> shapes_;
  Sprite player_;
  Sprite coin_;
  std::vector<std::shared_ptr<const TextImage>> texts_;
};

// Composes `before` once, then in turn `after` and `before`: each frame differs from the
// one on show as `after` differs from `before`.
void GameFrameAfter(benchmark::State& state, GameFrame before, GameFrame after, Compositor::Kernel kernel) {
  const GameFrames frames;
  Screen screen;
  const FrameBuffer target{screen.data(), kWidth, kWidth, kHeight};
  Compositor compositor(kWidth, kHeight, kernel);
  frames.record(compositor, before);
  compositor.compose(target);
  bool next = true;
  for (auto _ : state) {
    frames.record(compositor, next ? after : before);
    compositor.compose(target);
    next = !next;
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

// The frames players see after the one on show, by name.
struct GameFrameChange {
  const char* name;
  GameFrame before;
  GameFrame after;
};
const GameFrameChange kGameFrameChanges[] = {
    {"walking", GameFrame{}, GameFrame{.playerColumn = 11}},
    {"coin", GameFrame{}, GameFrame{.playerColumn = 11, .coinShown = false, .coins = 4}},
    {"screen", GameFrame{}, GameFrame{.screen = 1, .playerColumn = 0}},
};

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
  const std::vector<Compositor::Kernel> available = Compositor::availableKernels();
  const Compositor::Kernel chosen = Compositor::bestKernel();
  std::string lacked;
  for (const Compositor::Kernel kernel : Compositor::allKernels()) {
    if (std::find(available.begin(), available.end(), kernel) == available.end()) {
      lacked += std::string(lacked.empty() ? "" : " ") + Compositor::kernelName(kernel);
    }
  }
  benchmark::AddCustomContext("compositor kernel of the game", Compositor::kernelName(chosen));
  benchmark::AddCustomContext("compositor kernels not on this processor", lacked.empty() ? "none" : lacked);
  for (const GameFrameChange& change : kGameFrameChanges) {
    benchmark::RegisterBenchmark((std::string("Frame/") + change.name).c_str(), GameFrameAfter, change.before,
                                 change.after, chosen);
  }
  for (const Compositor::Kernel kernel : available) {
    benchmark::RegisterBenchmark((std::string("Frame/") + Compositor::kernelName(kernel)).c_str(), Frame, kernel);
    for (const GameFrameChange& change : kGameFrameChanges) {
      benchmark::RegisterBenchmark((std::string("Frame/") + change.name + "/" + Compositor::kernelName(kernel)).c_str(),
                                   GameFrameAfter, change.before, change.after, kernel);
    }
  }
  benchmark::RegisterBenchmark((std::string("Frame/chosen:") + Compositor::kernelName(chosen)).c_str(), Frame, chosen);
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
