// What showing a frame costs on the SDL device (lock the streaming texture, unlock, copy it to
// the window, present) next to one plain copy of the 1024 x 768 back buffer. Runs on SDL's
// off-screen video driver, so it measures our path through SDL, not a graphics card.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/device/sdl_device.h"

namespace {

using tromml::platform::FrameBuffer;
using tromml::platform::SdlDevice;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::int64_t kFrameBytes = std::int64_t{kWidth} * kHeight * 4;

void presentFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlDevice device;
  if (!device.initVideo() || !device.openScreen(kWidth, kHeight, "Tromml 1.0")) {
    state.SkipWithError(device.lastError().c_str());
    return;
  }
  std::uint32_t frame = 0;
  for (auto _ : state) {
    const FrameBuffer buffer = device.backBuffer();
    buffer.pixels[frame % kWidth] = frame;  // the game draws something every frame
    ++frame;
    device.present();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
  device.shutdown();
}
BENCHMARK(presentFrame)->Unit(benchmark::kMicrosecond);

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
