// The device a player sees and hears: a desktop-wide full-screen window (or, when asked, a
// window of a whole multiple of the frame's size; Alt+Enter switches between the two) that
// shows the 1024 x 768 frame sharply scaled with its aspect kept, the keyboard by PC scan code (a key
// tapped between two snapshots shows as down in the next one), relative mouse motion, the sound mixer (silent when the machine has no sound), the message box (the
// system's, or the game's own where the system cannot show one) and the millisecond clock,
// all through SDL.
//
// Made by main() and handed to the Platform, which calls it; nothing else uses it. The header
// names SDL's types only by declaration, so code above the platform can include it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/device/device.h"
#include "platform/device/mouse_queue.h"
#include "platform/device/sdl_gamepad.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Mix_Chunk;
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

class SdlDevice final : public Device {
 public:
  SdlDevice() = default;
  explicit SdlDevice(DisplaySettings display) : display_(display) {}
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  bool initVideo() override;
  bool initKeyboard() override;
  bool initMouse() override;
  bool initSound() override;
  std::string lastError() const override { return lastError_; }

  bool openScreen(int width, int height, const std::string& title) override;
  FrameBuffer backBuffer() override;
  void present() override;
  bool showAgain() override;

  bool readKeyboard(bool (&down)[256]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  bool mouseActive() override;
  // For checks: the gamepads in use.
  int gamepadsOpen() const { return gamepads_.padsOpen(); }

  std::uint32_t ticks() override;
  void sleep(std::uint32_t ms) override;
  void waitForInput(std::uint32_t untilTick) override;

  bool createSound(SoundHandle handle, std::span<const std::uint8_t> wave) override;
  void playSound(SoundHandle handle) override;
  void freeSound(SoundHandle handle) override;

  void messageBox(const std::string& title, const std::string& text, MessageIcon icon) override;

  void shutdown() override;

  // For checks: the open window's title ("" without one) and the number of mixer channels
  // playing right now.
  std::string windowTitle() const;
  bool fullScreen() const { return display_.fullScreen; }
  int channelsPlaying() const;

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;  // the channel it was last started on
  };

  bool fail(const std::string& reason);
  bool openMixer();
  void pumpEvents();
  void handleEvent(const SDL_Event& event);
  void toggleFullScreen();
  void takeFocus();
  void loseFocus();
  bool createScreen(const std::string& title, int width, int height);
  void closeScreen();
  SDL_Window* createWindow(const std::string& title, int width, int height) const;
  void chooseScaling();
  void takeKeyboardBack();
  void showLastFrame();
  void drawFrameInWindow();
  // The window size as a whole multiple of the frame, when not full screen.
  int windowScale() const;
  void unlockTexture();
  bool playingOn(const Sound& sound) const;

  DisplaySettings display_;
  std::string lastError_;
  bool videoUp_ = false;
  bool audioUp_ = false;
  bool mixerOpen_ = false;

  // The open screen, declared in the order it is made (and so destroyed in reverse).
  std::unique_ptr<SDL_Window, SdlDestroy> window_;
  std::unique_ptr<SDL_Renderer, SdlDestroy> renderer_;
  std::unique_ptr<SDL_Texture, SdlDestroy> texture_;
  int width_ = 0;
  int height_ = 0;
  FrameBuffer locked_;  // pixels of the texture while it is locked
  bool textureLocked_ = false;

  bool onShow_ = false;              // the window shows the last presented frame
  std::uint32_t presentedAt_ = 0;    // ticks() when it was presented
  bool inputSinceSnapshot_ = false;  // events handled since the last readKeyboard()

  bool hasFocus_ = true;
  std::array<bool, 256> pressedSinceSnapshot_{};  // by PC scan code
  MouseQueue mouseEvents_;
  SdlGamepads gamepads_;  // read as the keys and the mouse above

  std::map<SoundHandle, Sound> sounds_;
};

}  // namespace tromml::platform
