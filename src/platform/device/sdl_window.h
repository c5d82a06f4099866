// The SDL device's window and presentation: a desktop-wide full-screen window (or, when
// asked, a window of a whole multiple of the frame's size; Alt+Enter switches between the
// two) that shows the frame sharply scaled with its aspect kept. The frame is composed in
// memory of its own, and what changed of it is handed to the presenter (sdl_presenter.h):
// the window's own surface where it has one, else a streaming texture drawn by a renderer.
// Owned by the SDL device, which hands it the window's events.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/device/sdl_presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tromml::platform {

// Destroys what SDL made for the screen; the owners below hold it.
struct SdlDestroy {
  void operator()(SDL_Window* window) const;
  void operator()(SDL_Renderer* renderer) const;
  void operator()(SDL_Texture* texture) const;
};

// How the picture is shown. The default is what the player gets without options.
struct DisplaySettings {
  bool fullScreen = true;
  int windowScale = 1;  // the window's size in multiples of the frame's size
};

class SdlWindow {
 public:
  explicit SdlWindow(DisplaySettings display) : display_(display) {}

  // Makes the window and its presenter, in place of any open before; false (nothing left
  // open, SDL's reason in error) as soon as one cannot be made.
  bool open(const std::string& title, int width, int height, std::string& error);
  // The one place the screen is taken down: the presenter first, then the window.
  void close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* window() const { return window_.get(); }

  // The frame's pixels; empty when no screen is open.
  FrameBuffer backBuffer();
  // The parts of the frame the next present() hands on (all of it without).
  void changedBeforePresent(std::span<const FrameRect> changed);
  // Hands what changed to the presenter and shows the frame, unless the window is
  // minimised or hidden.
  void present();
  // True while the window still shows the last presented frame: no window message said
  // it lost it.
  bool stillShows() const;
  // Window messages: a size change scales anew; what spoils the picture makes it be shown again.
  void handleEvent(const SDL_Event& event);
  // Alt+Enter: full screen to a window of the chosen scale and back.
  void toggleFullScreen();
  // Shows the last presented frame again where a box uncovered it.
  void showLastFrame();

  std::string title() const;
  bool fullScreen() const { return display_.fullScreen; }

 private:
  SDL_Window* createWindow(const std::string& title, int width, int height) const;
  bool createScreen(const std::string& title, int width, int height);
  static int limitWindowSize(void* window, SDL_Event* event);
  // The window size as a whole multiple of the frame, when not full screen.
  int windowScale() const;

  DisplaySettings display_;
  // The open screen, declared in the order it is made (and so destroyed in reverse).
  std::unique_ptr<SDL_Window, SdlDestroy> window_;
  std::unique_ptr<SdlPresenter> presenter_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> frame_;  // the back buffer, width_ x height_
  std::vector<FrameRect> changed_;
  bool changedTold_ = false;  // changed_ holds all that changed since the last present()
  bool frameLost_ = false;    // the presenter may have lost the frame's pixels: hand it all
  bool spoiled_ = false;      // the window lost what it showed: show all of it

  bool switchAsked_ = false;         // full screen or window asked, no answer yet
  std::uint32_t switchAskedAt_ = 0;  // SDL's ticks when it was asked
  bool onShow_ = false;              // the window shows the last presented frame
};

}  // namespace tromml::platform
