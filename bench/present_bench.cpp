// What showing a frame costs on the SDL device (what changed of the frame handed to the
// window's presenter, which writes it into the window's surface and hands the window system
// those rectangles) next to one plain copy of the 1024 x 768 back buffer.
//   presentFrame         the whole frame changed
//   presentFrame/walking two cells changed (64 x 32 pixels), as when the player walks
// Runs on SDL's off-screen video driver, so it measures our path through SDL, not a
// graphics card.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/device/sdl_device.h"

namespace {

using tromml::platform::FrameBuffer;
using tromml::platform::FrameRect;
using tromml::platform::SdlDevice;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::int64_t kFrameBytes = std::int64_t{kWidth} * kHeight * 4;

// Presents frames in which `changed` changed (the whole frame when empty).
void presentChanged(benchmark::State& state, const std::vector<FrameRect>& changed) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlDevice device;
  if (!device.initVideo() || !device.openScreen(kWidth, kHeight, "Tromml 1.0")) {
    state.SkipWithError(device.lastError().c_str());
    return;
  }
  const std::size_t drawnAt = changed.empty() ? 0 : std::size_t(changed[0].y) * kWidth + changed[0].x;
  std::uint32_t frame = 0;
  for (auto _ : state) {
    const FrameBuffer buffer = device.backBuffer();
    buffer.pixels[drawnAt + frame % 32] = frame;  // the game draws something every frame
    ++frame;
    if (!changed.empty()) device.changedBeforePresent(changed);
    device.present();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
  device.shutdown();
}

void presentFrame(benchmark::State& state) { presentChanged(state, {}); }
BENCHMARK(presentFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentChanged, walking, std::vector<FrameRect>{{320, 384, 64, 32}})
    ->Name("presentFrame/walking")
    ->Unit(benchmark::kMicrosecond);

void copyBackBuffer(benchmark::State& state) {
  std::vector<std::uint32_t> from(std::size_t{kWidth} * kHeight, 0x00336699u);
  std::vector<std::uint32_t> to(from.size(), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), static_cast<std::size_t>(kFrameBytes));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(copyBackBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
