// Showing the frame on the page: the changed rectangles are turned into the canvas' byte
// order (red, green, blue, opaque) in a picture kept in the game's memory, and the page's
// 2D canvas takes just those rectangles from it (putImageData). No renderer and no window
// surface of SDL's: they would convert and copy the whole frame, by script, every time.
// The canvas keeps the frame's own size; the page scales it (page.css, page.js).
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/device/sdl_presenter.h"

// clang-format off
// Sets the canvas to the frame's size if something changed it (which clears it): 0 then.
EM_JS(int, canvasHasSize, (int width, int height), {
  const canvas = Module.canvas;
  if (canvas.width === width && canvas.height === height) return 1;
  canvas.width = width;
  canvas.height = height;
  return 0;
});

// Puts a rectangle of the picture at `pixels` (width x height, the canvas' byte order) onto
// the canvas. The picture is seen through the game's memory, anew when that has grown.
EM_JS(void, putOnCanvas, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  let picture = Module.trommlPicture;
  if (!picture || picture.data.buffer !== HEAPU8.buffer || picture.data.byteOffset !== pixels ||
      picture.width !== width || picture.height !== height) {
    picture = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    Module.trommlPicture = picture;
  }
  Module.canvas.getContext('2d').putImageData(picture, 0, 0, x, y, w, h);
});
// clang-format on

namespace tromml::platform {
namespace {

// 0x00RRGGBB as the canvas' bytes R, G, B, 255 (a little-endian word 0xFFBBGGRR).
constexpr std::uint32_t canvasPixel(Pixel pixel) {
  return 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

class CanvasPresenter final : public SdlPresenter {
 public:
  CanvasPresenter(int width, int height)
      : width_(width), height_(height), picture_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  void take(const FrameView& frame, std::span<const FrameRect> changed, bool whole) override {
    if (whole) {
      convert(frame, FrameRect{0, 0, width_, height_});
      return;
    }
    for (const FrameRect& area : changed) convert(frame, area);
  }

  void show(bool spoiled) override {
    if (!canvasHasSize(width_, height_) || spoiled) {
      pending_.assign(1, FrameRect{0, 0, width_, height_});
    }
    for (const FrameRect& area : pending_) {
      putOnCanvas(picture_.data(), width_, height_, area.x, area.y, area.w, area.h);
    }
    pending_.clear();
  }

  // The canvas keeps the frame's size whatever the window does; the page scales it.
  void resized() override {}

 private:
  void convert(const FrameView& frame, const FrameRect& area) {
    const FrameRect part = withinFrame(area, width_, height_);
    if (part.w == 0 || part.h == 0) return;
    for (int y = part.y; y < part.y + part.h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
      for (int x = part.x; x < part.x + part.w; ++x) picture_[row + x] = canvasPixel(frame.pixels[row + x]);
    }
    pending_.push_back(part);
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> picture_;  // the frame in the canvas' byte order
  std::vector<FrameRect> pending_;      // taken, not yet on the canvas
};

}  // namespace

std::unique_ptr<SdlPresenter> makeWindowPresenter(SDL_Window* /*window*/, int width, int height) {
  return std::make_unique<CanvasPresenter>(width, height);
}

}  // namespace tromml::platform
