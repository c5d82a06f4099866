#include "platform/device/sdl_window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/device/sdl_clock.h"

namespace tromml::platform {
namespace {

constexpr int kMaxWindowScale = 8;
// The largest window: an 8K screen's. A larger one (the X server allows 32767 x 32767)
// would cost its size in memory several times over.
constexpr int kMaxWindowWidth = 7680;
constexpr int kMaxWindowHeight = 4320;
// An Alt+Enter counts once the window system has answered the last switch, or after this.
constexpr std::uint32_t kSwitchAnswerMs = 1000;

// Window events after which the window must be drawn again.
bool spoilsWhatIsShown(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return true;
    default:
      return false;
  }
}

// The bounds of a display's desktop; false when SDL cannot tell.
bool desktopBounds(int display, SDL_Rect& bounds) { return SDL_GetDisplayBounds(std::max(display, 0), &bounds) == 0; }

}  // namespace

void SdlDestroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDestroy::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDestroy::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

bool SdlWindow::open(const std::string& title, int width, int height, std::string& error) {
  close();
  if (!createScreen(title, width, height)) {
    error = SDL_GetError();
    close();
    return false;
  }
  return true;
}

bool SdlWindow::createScreen(const std::string& title, int width, int height) {
  width_ = width;
  height_ = height;
  window_.reset(createWindow(title, width, height));
  if (window_ == nullptr) {
    return false;
  }
  SDL_SetWindowMaximumSize(window_.get(), kMaxWindowWidth, kMaxWindowHeight);
  SDL_SetEventFilter(limitWindowSize, this);  // before the renderer sees any size
  // No vsync: the game paces itself, and a flip must not wait.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (renderer_ == nullptr) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (renderer_ == nullptr) {
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels when scaled
  SDL_RenderSetLogicalSize(renderer_.get(), width, height);
  chooseScaling();
  texture_.reset(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
  frame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  textureStale_ = true;
  return texture_ != nullptr;
}

void SdlWindow::close() {
  SDL_SetEventFilter(nullptr, nullptr);
  texture_.reset();
  renderer_.reset();
  window_.reset();
}

// Full screen is asked of the window manager, which may say no, answer late, or be missing
// altogether; SDL then still reports the desktop's size. So a full-screen window is made as
// large as the desktop from the start: where full screen is not granted, the window really
// has the size the picture is scaled for, and a later answer arrives as a size change.
SDL_Window* SdlWindow::createWindow(const std::string& title, int width, int height) const {
  if (!display_.fullScreen) {
    const int scale = windowScale();
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                            height * scale, 0);
  }
  SDL_Rect desktop{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  if (!desktopBounds(0, desktop)) {
    desktop = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  }
  return SDL_CreateWindow(title.c_str(), desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Without a window manager nothing keeps a window within its maximum size: a window made
// larger is made small enough again before SDL or its renderer act on the size.
int SdlWindow::limitWindowSize(void* window, SDL_Event* event) {
  const SdlWindow& self = *static_cast<const SdlWindow*>(window);
  const bool resized = event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_RESIZED ||
                                                          event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
  if (!resized || self.window_ == nullptr || event->window.windowID != SDL_GetWindowID(self.window_.get()) ||
      (event->window.data1 <= kMaxWindowWidth && event->window.data2 <= kMaxWindowHeight)) {
    return 1;
  }
  SDL_SetWindowSize(self.window_.get(), std::min(event->window.data1, kMaxWindowWidth),
                    std::min(event->window.data2, kMaxWindowHeight));
  return 0;
}

// Whole multiples keep every game pixel the same size; only a desktop with room for at
// least 2 x 2 gets them, a smaller one is filled as far as the aspect allows.
void SdlWindow::chooseScaling() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight) != 0) {
    return;
  }
  const bool roomForDouble = outputWidth >= 2 * width_ && outputHeight >= 2 * height_;
  SDL_RenderSetIntegerScale(renderer_.get(), roomForDouble ? SDL_TRUE : SDL_FALSE);
}

FrameBuffer SdlWindow::backBuffer() {
  if (texture_ == nullptr) {
    return {};
  }
  return FrameBuffer{frame_.data(), width_, width_, height_};
}

void SdlWindow::changedBeforePresent(std::span<const FrameRect> changed) {
  changed_.insert(changed_.end(), changed.begin(), changed.end());
  changedTold_ = true;
}

void SdlWindow::present(const SdlClock& clock) {
  onShow_ = false;
  uploadChanges();
  if (renderer_ == nullptr) {
    return;
  }
  if ((SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
    return;
  }
  drawFrameInWindow();
  onShow_ = true;
  presentedAt_ = clock.ticks();
}

// The texture gets the changed rectangles of the frame, each in one copy, or the whole
// frame after it may have lost its pixels or when nobody said what changed.
void SdlWindow::uploadChanges() {
  if (texture_ != nullptr) {
    if (textureStale_ || !changedTold_) {
      upload(FrameRect{0, 0, width_, height_});
      textureStale_ = false;
    } else {
      for (const FrameRect& area : changed_) upload(area);
    }
  }
  changed_.clear();
  changedTold_ = false;
}

void SdlWindow::upload(const FrameRect& area) {
  const int left = std::clamp(area.x, 0, width_);
  const int top = std::clamp(area.y, 0, height_);
  const int right = std::clamp(area.x + std::max(area.w, 0), left, width_);
  const int bottom = std::clamp(area.y + std::max(area.h, 0), top, height_);
  if (left == right || top == bottom) {
    return;
  }
  const SDL_Rect rect{left, top, right - left, bottom - top};
  const Pixel* first = frame_.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_) + left;
  SDL_UpdateTexture(texture_.get(), &rect, first, width_ * static_cast<int>(sizeof(Pixel)));
}

// Window messages that can spoil what the window shows (exposed, resized, restored, a
// switch to or from full screen, a lost render target) clear onShow_. A frame shown for a
// second is presented again all the same, in case a window system lost the picture
// without a message: a cost of one frame a second.
bool SdlWindow::stillShows(const SdlClock& clock) const {
  constexpr std::uint32_t kShowAtMostMs = 1000;
  return onShow_ && renderer_ != nullptr && clock.ticks() - presentedAt_ < kShowAtMostMs;
}

void SdlWindow::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_ != nullptr) {
        switchAsked_ = false;  // the window system answered
        chooseScaling();
      }
      if (spoilsWhatIsShown(event.window.event)) onShow_ = false;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      onShow_ = false;
      textureStale_ = true;
      break;
    default:
      break;
  }
}

// The frame keeps its size; the renderer scales it to whatever the window now is.
//
// The window system may answer a switch late, or not at all. The way is taken from what it
// last reported, and an Alt+Enter before it answered the last switch does nothing, so the
// game and the window cannot get out of step however fast the keys come.
void SdlWindow::toggleFullScreen() {
  if (window_ == nullptr || (switchAsked_ && SDL_GetTicks() - switchAskedAt_ < kSwitchAnswerMs)) return;
  onShow_ = false;
  const bool toFullScreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) == 0;
  switchAsked_ = true;
  switchAskedAt_ = SDL_GetTicks();
  SDL_Rect desktop{};
  if (toFullScreen && desktopBounds(SDL_GetWindowDisplayIndex(window_.get()), desktop)) {
    // As when the window was made: the desktop's size even where full screen is not granted.
    SDL_SetWindowPosition(window_.get(), desktop.x, desktop.y);
    SDL_SetWindowSize(window_.get(), desktop.w, desktop.h);
  }
  if (SDL_SetWindowFullscreen(window_.get(), toFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  display_.fullScreen = toFullScreen;
  if (!toFullScreen) {
    const int scale = windowScale();
    SDL_SetWindowSize(window_.get(), width_ * scale, height_ * scale);
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  chooseScaling();
}

void SdlWindow::showLastFrame() {
  if (renderer_ == nullptr) {
    return;
  }
  drawFrameInWindow();
}

// Puts the frame texture into the window, scaled, and presents it. The bars beside a
// scaled frame need clearing; a frame that covers the output does not.
void SdlWindow::drawFrameInWindow() {
  int outputWidth = 0;
  int outputHeight = 0;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  SDL_RenderGetScale(renderer_.get(), &scaleX, &scaleY);
  const bool coversOutput = static_cast<float>(outputWidth) == scaleX * static_cast<float>(width_) &&
                            static_cast<float>(outputHeight) == scaleY * static_cast<float>(height_);
  if (!coversOutput) {
    SDL_RenderClear(renderer_.get());
  }
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

// The scale asked for, made smaller where the window would pass its maximum size.
int SdlWindow::windowScale() const {
  const int fits =
      std::max(1, std::min(kMaxWindowWidth / std::max(width_, 1), kMaxWindowHeight / std::max(height_, 1)));
  return std::clamp(display_.windowScale, 1, std::min(kMaxWindowScale, fits));
}

std::string SdlWindow::title() const {
  return window_ != nullptr ? std::string(SDL_GetWindowTitle(window_.get())) : std::string();
}

}  // namespace tromml::platform
