// The device a player sees and hears, through SDL, composed of its services, each a class and
// file of its own:
//   window and presentation   sdl_window.h
//   input                     sdl_input.h (keyboard, mouse, gamepads in sdl_gamepad.h)
//   sound                     sdl_sound.h
//   message boxes             sdl_message_boxes.h
//   clock                     sdl_clock.h
// The device starts SDL's video, hands SDL's events to the services, and answers the Device
// calls through them.
//
// Made by main() and handed to the Platform, which calls it; nothing else uses it. The
// headers name SDL's types only by declaration, so code above the platform can include them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device/device.h"
#include "platform/device/sdl_clock.h"
#include "platform/device/sdl_input.h"
#include "platform/device/sdl_message_boxes.h"
#include "platform/device/sdl_sound.h"
#include "platform/device/sdl_window.h"

union SDL_Event;

namespace tromml::platform {

class SdlDevice final : public Device {
 public:
  SdlDevice() : SdlDevice(DisplaySettings{}) {}
  explicit SdlDevice(DisplaySettings display) : window_(display), messageBoxes_(window_) {}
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
  void changedBeforePresent(std::span<const FrameRect> changed) override;
  bool showAgain() override;

  bool readKeyboard(bool (&down)[kKeyCount]) override;
  bool takeMouseEvent(MouseEvent& event) override;
  bool mouseActive() override;
  void textInput(bool on) override;
  std::string takeTypedText() override;
  std::string clipboardText() override;
  void setClipboardText(const std::string& utf8) override;
  // For checks: the gamepads in use.
  int gamepadsOpen() const { return input_.gamepadsOpen(); }

  std::uint32_t ticks() override { return clock_.ticks(); }
  void sleep(std::uint32_t ms) override { clock_.sleep(ms); }
  void waitForInput(std::uint32_t untilTick) override;

  bool createSound(SoundHandle handle, std::span<const std::uint8_t> wave) override;
  void playSound(SoundHandle handle) override { sound_.play(handle); }
  void freeSound(SoundHandle handle) override { sound_.free(handle); }

  void messageBox(const std::string& title, const std::string& text, MessageIcon icon) override;

  void shutdown() override;

  // For checks: the open window's title ("" without one) and the number of mixer channels
  // playing right now.
  std::string windowTitle() const { return window_.title(); }
  bool fullScreen() const { return window_.fullScreen(); }
  int channelsPlaying() const { return sound_.channelsPlaying(); }

 private:
  bool fail(const std::string& reason);
  void pumpEvents(bool always = false);
  void handleEvent(const SDL_Event& event);

  std::string lastError_;
  bool videoUp_ = false;
  bool pumpedYet_ = false;
  std::uint32_t pumpedAt_ = 0;  // the clock's tick of the last ask for the window system's events
  SdlClock clock_;
  SdlWindow window_;
  SdlInput input_;
  SdlSound sound_;
  SdlMessageBoxes messageBoxes_;
};

}  // namespace tromml::platform
