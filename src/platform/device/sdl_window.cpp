#include "platform/device/sdl_window.h"

#include <SDL.h>

#include <algorithm>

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
  SDL_SetEventFilter(limitWindowSize, this);  // before anything sees a size
  presenter_ = makeWindowPresenter(window_.get(), width, height);
  frame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  frameLost_ = true;
  return presenter_ != nullptr;
}

void SdlWindow::close() {
  SDL_SetEventFilter(nullptr, nullptr);
  presenter_.reset();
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

FrameBuffer SdlWindow::backBuffer() {
  if (presenter_ == nullptr) {
    return {};
  }
  return FrameBuffer{frame_.data(), width_, width_, height_};
}

void SdlWindow::changedBeforePresent(std::span<const FrameRect> changed) {
  changed_.insert(changed_.end(), changed.begin(), changed.end());
  changedTold_ = true;
}

void SdlWindow::present() {
  onShow_ = false;
  if (presenter_ != nullptr) {
    presenter_->take(FrameView{frame_.data(), width_, height_}, changed_, frameLost_ || !changedTold_);
    frameLost_ = false;
  }
  changed_.clear();
  changedTold_ = false;
  if (presenter_ == nullptr || (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
    return;
  }
  presenter_->show(spoiled_);
  spoiled_ = false;
  onShow_ = true;
}

// Window messages that can spoil what the window shows (exposed, resized, restored, a
// switch to or from full screen, a lost render target) clear onShow_; nothing else does,
// so a frame left alone is not presented again.
bool SdlWindow::stillShows() const { return onShow_ && presenter_ != nullptr; }

void SdlWindow::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && presenter_ != nullptr) {
        switchAsked_ = false;  // the window system answered
        presenter_->resized();
      }
      if (spoilsWhatIsShown(event.window.event)) {
        onShow_ = false;
        spoiled_ = true;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      onShow_ = false;
      spoiled_ = true;
      frameLost_ = true;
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
  if (presenter_ != nullptr) presenter_->resized();
}

void SdlWindow::showLastFrame() {
  if (presenter_ != nullptr) presenter_->show(true);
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
