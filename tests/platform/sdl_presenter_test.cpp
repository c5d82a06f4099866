// The window surface's presenter on SDL's off-screen driver: where the frame lies in
// windows of every shape, and a window shown in parts (only the rectangles that changed)
// holding exactly the pixels of the same frame shown whole, scaled or not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/device/sdl_presenter.h"
#include "support/environment.h"

namespace tromml::platform {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

TEST(SdlPresenter, FrameLiesScaledAndCentredInTheWindow) {
  struct Case {
    int outputWidth, outputHeight;
    Viewport expected;
  };
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768}},        // the frame's own size
      {1920, 1080, {240, 0, 1440, 1080}},    // wider: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},      // taller: bars above and below
      {2048, 1536, {0, 0, 2048, 1536}},      // twice the frame
      {3840, 2160, {896, 312, 2048, 1536}},  // room for twice, not three times
      {800, 600, {0, 0, 800, 600}},          // smaller than the frame
      {0, 0, {0, 0, 0, 0}},                  // no window to show in
  };
  for (const Case& c : cases) {
    const Viewport view = viewportFor(kWidth, kHeight, c.outputWidth, c.outputHeight);
    EXPECT_EQ(view.x, c.expected.x) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(view.y, c.expected.y) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(view.w, c.expected.w) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(view.h, c.expected.h) << c.outputWidth << "x" << c.outputHeight;
  }
}

// A window of the off-screen driver with the surface presenter.
struct ShownWindow {
  ShownWindow(int width, int height)
      : window(SDL_CreateWindow("presenter", 0, 0, width, height, 0)), presenter(makeSurfacePresenter(window)) {}
  ~ShownWindow() {
    presenter.reset();
    SDL_DestroyWindow(window);
  }
  std::vector<std::uint32_t> pixels() const {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<std::uint32_t> shown;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                               static_cast<std::size_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) shown.push_back(row[x] & 0xFFFFFFu);
    }
    return shown;
  }

  SDL_Window* window;
  std::unique_ptr<SdlPresenter> presenter;
};

TEST(SdlPresenter, WindowShownInPartsHoldsTheWholeFramesPixels) {
  testing::Environment environment;
  environment.offScreenSdl();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::mt19937 random(20261218u);
  const auto roll = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  const int sizes[][2] = {{1024, 768}, {2048, 1536}, {1500, 1000}, {1100, 900}, {700, 500}};
  for (const auto& size : sizes) {
    ShownWindow inParts(size[0], size[1]);
    ShownWindow whole(size[0], size[1]);
    ASSERT_NE(inParts.presenter, nullptr) << SDL_GetError();
    ASSERT_NE(whole.presenter, nullptr) << SDL_GetError();
    std::vector<Pixel> frame(static_cast<std::size_t>(kWidth) * kHeight);
    for (Pixel& pixel : frame) pixel = static_cast<Pixel>(random()) & 0xFFFFFFu;
    const FrameView view{frame.data(), kWidth, kHeight};
    inParts.presenter->take(view, {}, true);
    inParts.presenter->show(false);
    for (int step = 0; step < 20; ++step) {
      std::vector<FrameRect> changed;
      for (int i = roll(3) + 1; i > 0; --i) {
        const FrameRect area{roll(kWidth), roll(kHeight), roll(200) + 1, roll(100) + 1};
        for (int y = area.y; y < std::min(area.y + area.h, kHeight); ++y) {
          for (int x = area.x; x < std::min(area.x + area.w, kWidth); ++x) {
            frame[static_cast<std::size_t>(y) * kWidth + x] = static_cast<Pixel>(random()) & 0xFFFFFFu;
          }
        }
        changed.push_back(area);
      }
      inParts.presenter->take(view, changed, false);
      inParts.presenter->show(false);
    }
    whole.presenter->take(view, {}, true);
    whole.presenter->show(false);
    const std::vector<std::uint32_t> shown = inParts.pixels();
    EXPECT_TRUE(shown == whole.pixels()) << size[0] << "x" << size[1];
    // The frame's corners at the viewport's corners; black bars beside it.
    const Viewport place = viewportFor(kWidth, kHeight, size[0], size[1]);
    const auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * size[0] + x]; };
    EXPECT_EQ(at(place.x, place.y), frame.front()) << size[0] << "x" << size[1];
    EXPECT_EQ(at(place.x + place.w - 1, place.y + place.h - 1), frame.back()) << size[0] << "x" << size[1];
    if (place.x > 0) {
      EXPECT_EQ(at(place.x - 1, place.y), 0u) << size[0] << "x" << size[1];
    }
    if (place.y > 0) {
      EXPECT_EQ(at(place.x, place.y - 1), 0u) << size[0] << "x" << size[1];
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tromml::platform
