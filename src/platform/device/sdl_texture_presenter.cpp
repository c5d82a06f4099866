// Showing the frame through a renderer: what changed is copied into a streaming texture,
// which is drawn into the window scaled; the texture takes just the changed rectangles (one
// upload each). The desktop's way where the window has no surface of its own.
#include <SDL.h>

#include <algorithm>

#include "platform/device/sdl_presenter.h"
#include "platform/device/sdl_window.h"

namespace tromml::platform {
namespace {

class SdlTexturePresenter final : public SdlPresenter {
 public:
  SdlTexturePresenter(SDL_Renderer* renderer, int width, int height)
      : renderer_(renderer), width_(width), height_(height) {}

  bool makeTexture() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels when scaled
    SDL_RenderSetLogicalSize(renderer_.get(), width_, height_);
    resized();
    texture_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_));
    return texture_ != nullptr;
  }

  void take(const FrameView& frame, std::span<const FrameRect> changed, bool whole) override {
    if (whole) {
      upload(frame, FrameRect{0, 0, width_, height_});
      return;
    }
    for (const FrameRect& area : changed) upload(frame, area);
  }

  // Puts the texture into the window, scaled, and presents it. The bars beside a scaled
  // frame need clearing; a frame that covers the output does not.
  void show(bool /*spoiled*/) override {
    int outputWidth = 0;
    int outputHeight = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
    SDL_RenderGetScale(renderer_.get(), &scaleX, &scaleY);
    const bool coversOutput = static_cast<float>(outputWidth) == scaleX * static_cast<float>(width_) &&
                              static_cast<float>(outputHeight) == scaleY * static_cast<float>(height_);
    if (!coversOutput) SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
  }

  // Whole multiples keep every game pixel the same size; only an output with room for at
  // least 2 x 2 gets them, a smaller one is filled as far as the aspect allows.
  void resized() override {
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight) != 0) return;
    const bool roomForDouble = outputWidth >= 2 * width_ && outputHeight >= 2 * height_;
    SDL_RenderSetIntegerScale(renderer_.get(), roomForDouble ? SDL_TRUE : SDL_FALSE);
  }

 private:
  void upload(const FrameView& frame, const FrameRect& area) {
    const FrameRect part = withinFrame(area, width_, height_);
    if (part.w == 0 || part.h == 0) return;
    const SDL_Rect rect{part.x, part.y, part.w, part.h};
    const Pixel* first = frame.pixels + static_cast<std::size_t>(part.y) * static_cast<std::size_t>(width_) + part.x;
    SDL_UpdateTexture(texture_.get(), &rect, first, width_ * static_cast<int>(sizeof(Pixel)));
  }

  // Declared in the order they are made, so the texture goes before its renderer.
  std::unique_ptr<SDL_Renderer, SdlDestroy> renderer_;
  std::unique_ptr<SDL_Texture, SdlDestroy> texture_;
  int width_;
  int height_;
};

}  // namespace

std::unique_ptr<SdlPresenter> makeTexturePresenter(SDL_Window* window, int width, int height) {
  // No vsync: the game paces itself, and a flip must not wait.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return nullptr;
  auto presenter = std::make_unique<SdlTexturePresenter>(renderer, width, height);
  if (!presenter->makeTexture()) return nullptr;
  return presenter;
}

}  // namespace tromml::platform
