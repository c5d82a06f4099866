// The device tests and replays run the real game on: no window, no sound card, no clock of
// its own. Time moves only when the game sleeps or the test advances it; keys and mouse
// events are what the test scripts; and everything the game shows or plays is recorded
// (frames presented, sounds created, played and freed, message boxes) for the test to check.
// A frame costs no copy unless the test asks to keep presented frames.
//
// Made by tests and the replay runner and handed to the Platform.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/device/mouse_queue.h"

namespace tromml::platform {

class HeadlessDevice final : public Device {
 public:
  // Screen is no service of its own: failing it makes only openScreen() fail.
  enum class Service { Video, Keyboard, Mouse, Sound, Screen };

  struct PlayedSound {
    SoundHandle handle;
    std::uint32_t tick = 0;  // the clock when it was played
  };
  struct CreatedSound {
    SoundHandle handle;
    std::size_t bytes = 0;  // size of the wave file it was made from
  };
  struct MessageBoxShown {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::None;
  };

  // What pixelAt() answers when there is no presented frame to read at that place.
  static constexpr Pixel kNoPixel = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDefaultStartTick = 5'000'000;

  explicit HeadlessDevice(std::uint32_t startTick = kDefaultStartTick);

  // --- Device -----------------------------------------------------------------------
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
  bool mouseActive() override { return mouseActive_; }
  void textInput(bool on) override { textInput_ = on; }
  std::string takeTypedText() override;
  std::string clipboardText() override { return clipboard_; }
  void setClipboardText(const std::string& utf8) override { clipboard_ = utf8; }

  std::uint32_t ticks() override { return now_; }
  void sleep(std::uint32_t ms) override;
  // Input is scripted between frames, so none arrives while the game waits: the wait is
  // recorded, and the clock moves on to untilTick when waitsPassTime is on.
  void waitForInput(std::uint32_t untilTick) override;

  bool createSound(SoundHandle handle, std::span<const std::uint8_t> wave) override;
  void playSound(SoundHandle handle) override;
  void freeSound(SoundHandle handle) override;

  void messageBox(const std::string& title, const std::string& text, MessageIcon icon) override;

  void shutdown() override { ++shutdownCalls_; }

  // --- script -----------------------------------------------------------------------
  // The service's init (for Screen: openScreen) answers false from now on.
  void failService(Service service);
  // Moves the clock on (wrapping at 2^32 like the real one).
  void advance(std::uint32_t ms) { now_ += ms; }
  // Key by PC scan code; codes outside 0..255 are ignored.
  void setKey(int code, bool down);
  void releaseAllKeys();
  // While lost, readKeyboard() fails and leaves its array alone.
  void setKeyboardLost(bool lost) { keyboardLost_ = lost; }
  void pushMouseMotion(int dx, int dy);
  void pushMouseButton(int button, bool down);
  void setMouseActive(bool active) { mouseActive_ = active; }
  // Text typed on the keyboard (UTF-8), taken by the next takeTypedText(); dropped, as on
  // a real keyboard, while text input is off.
  void typeText(const std::string& utf8);
  // The clipboard: what the game put there last, or what a test put there to be pasted.
  const std::string& clipboard() const { return clipboard_; }
  // While lost, present() shows nothing (and records no frame).
  void setScreenLost(bool lost) { screenLost_ = lost; }
  // When on, waitForInput() moves the clock on to the tick waited for, as the real clock
  // would have moved; when off (the start), it returns at once and the clock stays.
  void setWaitsPassTime(bool pass) { waitsPassTime_ = pass; }
  // When on, a presented frame stays readable while the next one is being composed (one
  // copy per frame). When off, it is readable until the game asks for the back buffer again.
  void keepPresentedFrames(bool keep) { keepFrames_ = keep; }
  // When on, each message box is also written to stderr as "TITLE: TEXT", as the SDL
  // device does where no box can be shown: a replay without a window says what it said.
  void setMessageBoxesToStderr(bool on) { messageBoxesToStderr_ = on; }

  // --- records ----------------------------------------------------------------------
  // The services asked for, in order (failed ones too).
  const std::vector<Service>& initsAsked() const { return initsAsked_; }
  bool screenOpen() const { return !screen_.empty(); }
  const std::string& screenTitle() const { return screenTitle_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // Flips: present() and showAgain() calls that answered true.
  int presentCalls() const { return presentCalls_; }
  // The rectangles the last present() was told had changed; the whole screen when it was
  // told nothing.
  const std::vector<FrameRect>& changedAtLastPresent() const { return changedAtPresent_; }
  // Frames on show after a flip, the ones shown again included.
  int framesPresented() const { return framesPresented_; }
  // Flips whose frame was the one on show already (showAgain() answered true).
  int framesShownAgain() const { return framesShownAgain_; }
  // The last presented frame's pixel at (x, y), 0x00RRGGBB; kNoPixel outside the screen,
  // before the first frame, or when the frame is no longer readable (see keepPresentedFrames).
  Pixel pixelAt(int x, int y) const;
  // A copy of the last presented frame, width x height pixels row by row; empty when unreadable.
  std::vector<Pixel> presentedFrame() const;
  // The same without the copy, valid until the game asks for the back buffer again.
  std::span<const Pixel> presentedPixels() const;
  int sleepCalls() const { return sleepCalls_; }
  std::uint64_t totalSleptMs() const { return totalSleptMs_; }
  int waitCalls() const { return waitCalls_; }
  // The tick the last wait was for.
  std::uint32_t lastWaitUntil() const { return lastWaitUntil_; }
  const std::vector<CreatedSound>& soundsCreated() const { return soundsCreated_; }
  const std::vector<PlayedSound>& soundsPlayed() const { return soundsPlayed_; }
  const std::vector<SoundHandle>& soundsFreed() const { return soundsFreed_; }
  const std::vector<MessageBoxShown>& messageBoxes() const { return messageBoxes_; }
  int shutdownCalls() const { return shutdownCalls_; }
  bool textInputOn() const { return textInput_; }

 private:
  bool init(Service service, const char* name);
  bool failed(Service service) const;
  const Pixel* readableFrame() const;

  std::uint32_t now_ = kDefaultStartTick;
  std::string lastError_;
  std::vector<Service> failing_;
  std::vector<Service> initsAsked_;

  std::string screenTitle_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> screen_;  // the back buffer the game composes into
  std::vector<Pixel> kept_;    // the last presented frame, when frames are kept
  bool keepFrames_ = false;
  bool screenLost_ = false;
  bool presentedUntouched_ = false;  // screen_ still holds the last presented frame
  bool keptValid_ = false;
  std::vector<FrameRect> changedBeforePresent_;  // since the last present(), when told
  bool changedTold_ = false;
  std::vector<FrameRect> changedAtPresent_;
  int presentCalls_ = 0;
  int framesPresented_ = 0;
  int framesShownAgain_ = 0;

  bool keys_[kKeyCount] = {};
  bool keyboardLost_ = false;
  MouseQueue mouseEvents_;
  bool mouseActive_ = true;
  bool textInput_ = false;
  std::string clipboard_;
  std::string typed_;

  int sleepCalls_ = 0;
  std::uint64_t totalSleptMs_ = 0;
  bool waitsPassTime_ = false;
  int waitCalls_ = 0;
  std::uint32_t lastWaitUntil_ = 0;
  std::vector<SoundHandle> liveSounds_;
  std::vector<CreatedSound> soundsCreated_;
  std::vector<PlayedSound> soundsPlayed_;
  std::vector<SoundHandle> soundsFreed_;
  std::vector<MessageBoxShown> messageBoxes_;
  bool messageBoxesToStderr_ = false;
  int shutdownCalls_ = 0;
};

}  // namespace tromml::platform
