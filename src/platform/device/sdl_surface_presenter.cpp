// Showing the frame through the window's own surface: what changed is written into the
// surface (scaled where the window is larger than the frame) and only those rectangles are
// handed to the window system. No renderer: on X11 this is a shared-memory image put, with
// no graphics library drawing the whole window again for each frame.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/device/sdl_presenter.h"

namespace tromml::platform {

Viewport viewportFor(int width, int height, int outputWidth, int outputHeight) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  Viewport view;
  if (outputWidth >= 2 * width && outputHeight >= 2 * height) {
    const int scale = std::min(outputWidth / width, outputHeight / height);
    view.w = width * scale;
    view.h = height * scale;
  } else if (std::int64_t{outputWidth} * height > std::int64_t{outputHeight} * width) {
    view.h = outputHeight;
    view.w = static_cast<int>(std::int64_t{width} * outputHeight / height);
  } else {
    view.w = outputWidth;
    view.h = static_cast<int>(std::int64_t{height} * outputWidth / width);
  }
  view.x = (outputWidth - view.w) / 2;
  view.y = (outputHeight - view.h) / 2;
  return view;
}

namespace {

// More rectangles than this waiting to be shown are shown as the whole window.
constexpr std::size_t kMostRects = 256;

// The frame's pixel a shown pixel takes (the nearest, as the centre of the shown pixel
// falls): column or row `at` of `shown` shows source `(2 at + 1) source / (2 shown)`.
int sourceOf(int at, int source, int shown) {
  return static_cast<int>((2 * std::int64_t{at} + 1) * source / (2 * std::int64_t{shown}));
}

class SdlSurfacePresenter final : public SdlPresenter {
 public:
  explicit SdlSurfacePresenter(SDL_Window* window) : window_(window) {}

  void take(const FrameView& frame, std::span<const FrameRect> changed, bool whole) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
      surface_ = nullptr;
      return;
    }
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
      // A new surface (the window was resized): its bars and all of the frame.
      surface_ = surface;
      surfaceWidth_ = surface->w;
      surfaceHeight_ = surface->h;
      whole = true;
    }
    view_ = viewportFor(frame.width, frame.height, surface->w, surface->h);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (whole) {
      if (view_.w != surface->w || view_.h != surface->h) SDL_FillRect(surface, nullptr, 0);
      write(frame, FrameRect{0, 0, frame.width, frame.height});
      pushAll_ = true;
    } else {
      for (const FrameRect& area : changed) write(frame, area);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }

  void show(bool spoiled) override {
    if (surface_ == nullptr) return;
    if (spoiled || pushAll_) {
      SDL_UpdateWindowSurface(window_);
    } else if (!toPush_.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, toPush_.data(), static_cast<int>(toPush_.size()));
    }
    pushAll_ = false;
    toPush_.clear();
  }

  // The surface is asked for again at the next frame, and drawn whole when it is new.
  void resized() override { surface_ = nullptr; }

 private:
  // Writes the area of the frame, scaled, into the surface and notes where it went.
  void write(const FrameView& frame, const FrameRect& area) {
    const FrameRect part = withinFrame(area, frame.width, frame.height);
    if (part.w == 0 || part.h == 0 || view_.w <= 0 || view_.h <= 0) return;
    const int left = part.x;
    const int top = part.y;
    const int right = part.x + part.w;
    const int bottom = part.y + part.h;
    // The shown columns and rows whose source lies in the area, found from both sides
    // with a pixel to spare; one shown too many takes its own source pixel, so it stays
    // right.
    const SDL_Rect shown = shownArea(frame, left, top, right, bottom);
    if (shown.w <= 0 || shown.h <= 0) return;
    auto* to = static_cast<std::uint8_t*>(surface_->pixels) +
               static_cast<std::size_t>(view_.y + shown.y) * surface_->pitch +
               static_cast<std::size_t>(view_.x + shown.x) * surface_->format->BytesPerPixel;
    if (view_.w == frame.width && view_.h == frame.height) {
      const Pixel* from = frame.pixels + static_cast<std::size_t>(shown.y) * frame.width + shown.x;
      SDL_ConvertPixels(shown.w, shown.h, SDL_PIXELFORMAT_RGB888, from, frame.width * 4, surface_->format->format, to,
                        surface_->pitch);
    } else {
      scale(frame, shown);
      SDL_ConvertPixels(shown.w, shown.h, SDL_PIXELFORMAT_RGB888, scaled_.data(), shown.w * 4, surface_->format->format,
                        to, surface_->pitch);
    }
    if (toPush_.size() < kMostRects) {
      toPush_.push_back(SDL_Rect{view_.x + shown.x, view_.y + shown.y, shown.w, shown.h});
    } else {
      pushAll_ = true;  // many frames taken while the window is hidden: all of it when shown
    }
  }

  SDL_Rect shownArea(const FrameView& frame, int left, int top, int right, int bottom) const {
    const auto firstShown = [](int source, int sourceSize, int shownSize) {
      return std::max(0, static_cast<int>(std::int64_t{source} * shownSize / sourceSize) - 1);
    };
    const auto endShown = [](int source, int sourceSize, int shownSize) {
      return std::min(shownSize,
                      static_cast<int>((std::int64_t{source} * shownSize + sourceSize - 1) / sourceSize) + 1);
    };
    const int x = firstShown(left, frame.width, view_.w);
    const int y = firstShown(top, frame.height, view_.h);
    return SDL_Rect{x, y, endShown(right, frame.width, view_.w) - x, endShown(bottom, frame.height, view_.h) - y};
  }

  // The shown area's pixels, each the frame's pixel it takes, into scaled_.
  void scale(const FrameView& frame, const SDL_Rect& shown) {
    scaled_.resize(static_cast<std::size_t>(shown.w) * static_cast<std::size_t>(shown.h));
    columns_.resize(static_cast<std::size_t>(shown.w));
    for (int x = 0; x < shown.w; ++x)
      columns_[static_cast<std::size_t>(x)] = sourceOf(shown.x + x, frame.width, view_.w);
    int previousRow = -1;
    for (int y = 0; y < shown.h; ++y) {
      const int row = sourceOf(shown.y + y, frame.height, view_.h);
      Pixel* out = scaled_.data() + static_cast<std::size_t>(y) * shown.w;
      if (row == previousRow) {
        std::copy(out - shown.w, out, out);
        continue;
      }
      const Pixel* from = frame.pixels + static_cast<std::size_t>(row) * frame.width;
      for (int x = 0; x < shown.w; ++x) out[x] = from[columns_[static_cast<std::size_t>(x)]];
      previousRow = row;
    }
  }

  SDL_Window* window_;
  // The window's surface as last seen; SDL owns it and makes a new one for a new size.
  SDL_Surface* surface_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  Viewport view_;
  std::vector<SDL_Rect> toPush_;
  bool pushAll_ = false;
  std::vector<Pixel> scaled_;
  std::vector<int> columns_;
};

}  // namespace

std::unique_ptr<SdlPresenter> makeSurfacePresenter(SDL_Window* window) {
  // The window's own memory, put to the window system as it is; not a texture drawn by a
  // renderer, which SDL may pick for window surfaces.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window) == nullptr) return nullptr;
  return std::make_unique<SdlSurfacePresenter>(window);
}

}  // namespace tromml::platform
