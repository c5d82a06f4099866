// The device tests and replays run the game on: virtual clock, scripted input, records.
#include "platform/device/headless_device.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace tromml::platform {
namespace {

// Larger screens than this are refused, so a bad size cannot ask for unbounded memory.
constexpr int kMaxScreenSide = 8192;

}  // namespace

// Time is virtual: the methods here move now_ only in sleep and waitForInput, so a run does not
// depend on how fast the machine is.
HeadlessDevice::HeadlessDevice(std::uint32_t startTick) : now_(startTick) {}

// --- services ----------------------------------------------------------------------------

bool HeadlessDevice::failed(Service service) const {
  return std::find(failing_.begin(), failing_.end(), service) != failing_.end();
}

void HeadlessDevice::failService(Service service) {
  if (!failed(service)) {
    failing_.push_back(service);
  }
}

bool HeadlessDevice::init(Service service, const char* name) {
  // Recorded before the failure check, so a refused request shows in the list too.
  initsAsked_.push_back(service);
  if (failed(service)) {
    lastError_ = std::string(name) + " fails as the test asked";
    return false;
  }
  return true;
}

bool HeadlessDevice::initVideo() { return init(Service::Video, "video"); }
bool HeadlessDevice::initKeyboard() { return init(Service::Keyboard, "keyboard"); }
bool HeadlessDevice::initMouse() { return init(Service::Mouse, "mouse"); }
bool HeadlessDevice::initSound() { return init(Service::Sound, "sound"); }

// --- screen ------------------------------------------------------------------------------

bool HeadlessDevice::openScreen(int width, int height, const std::string& title) {
  // Screen can be failed on its own, which lets initVideo succeed and only the opening fail. With
  // both failed, the error names video.
  if (failed(Service::Video) || failed(Service::Screen)) {
    lastError_ = failed(Service::Video) ? "video fails as the test asked" : "screen fails as the test asked";
    return false;
  }
  // Checked before any member changes, so a refused size leaves the earlier screen and its frames
  // as they were.
  if (width <= 0 || height <= 0 || width > kMaxScreenSide || height > kMaxScreenSide) {
    lastError_ = "screen size out of range";
    return false;
  }
  screenTitle_ = title;
  width_ = width;
  height_ = height;
  screen_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // Frames of the earlier screen are forgotten. Zeroing framesPresented_ makes readableFrame give
  // null until the next present, so an old frame is never read with the new dimensions.
  kept_.clear();
  keptValid_ = false;
  presentedUntouched_ = false;
  framesPresented_ = 0;
  return true;
}

FrameBuffer HeadlessDevice::backBuffer() {
  if (screen_.empty()) {
    return {};
  }
  // True only for the first call after a frame was shown. Later calls before the next present skip
  // the copy, which would otherwise replace the kept frame with a half-drawn one.
  if (presentedUntouched_) {
    // The game is about to draw over the presented frame: set it aside if the test wants it.
    keptValid_ = keepFrames_;
    if (keepFrames_) {
      kept_ = screen_;
    }
    presentedUntouched_ = false;
  }
  // The pitch equals the width: rows follow each other without padding, as pixelAt relies on.
  return FrameBuffer{screen_.data(), width_, width_, height_};
}

void HeadlessDevice::changedBeforePresent(std::span<const FrameRect> changed) {
  changedBeforePresent_.insert(changedBeforePresent_.end(), changed.begin(), changed.end());
  // The flag is separate from the list because an empty list means that nothing changed, while no
  // call at all means the whole frame.
  changedTold_ = true;
}

void HeadlessDevice::present() {
  ++presentCalls_;
  if (changedTold_) {
    // The swap leaves the previous present's rectangles in changedBeforePresent_, so the clear
    // below is needed in this branch too.
    changedAtPresent_.swap(changedBeforePresent_);
  } else {
    changedAtPresent_.assign(1, FrameRect{0, 0, width_, height_});
  }
  changedBeforePresent_.clear();
  changedTold_ = false;
  // A present on a lost or unopened screen still counts as a call and uses up the rectangles, but
  // shows no frame.
  if (screenLost_ || screen_.empty()) {
    return;
  }
  ++framesPresented_;
  // Nothing is copied here: screen_ itself serves as the presented frame until backBuffer hands it
  // out for drawing.
  presentedUntouched_ = true;
}

bool HeadlessDevice::showAgain() {
  // The screen still holds the last presented frame unless it was lost or drawn into since.
  if (screenLost_ || screen_.empty() || !presentedUntouched_) return false;
  ++presentCalls_;
  ++framesPresented_;
  ++framesShownAgain_;
  return true;
}

// Finds the last presented frame: in screen_ while untouched, then in kept_ if backBuffer set it
// aside. With keepFrames_ off, the frame is unreadable from the next backBuffer until the next
// present.
const Pixel* HeadlessDevice::readableFrame() const {
  if (framesPresented_ == 0) {
    return nullptr;
  }
  if (presentedUntouched_) {
    return screen_.data();
  }
  return keptValid_ ? kept_.data() : nullptr;
}

Pixel HeadlessDevice::pixelAt(int x, int y) const {
  const Pixel* frame = readableFrame();
  if (frame == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
    return kNoPixel;
  }
  // On a screen 1024 wide, x 5 and y 2 give index 2 * 1024 + 5 = 2053.
  return frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::vector<Pixel> HeadlessDevice::presentedFrame() const {
  const std::span<const Pixel> frame = presentedPixels();
  return std::vector<Pixel>(frame.begin(), frame.end());
}

std::span<const Pixel> HeadlessDevice::presentedPixels() const {
  const Pixel* frame = readableFrame();
  if (frame == nullptr) {
    return {};
  }
  // The size fits kept_ as well, since it is a copy of screen_ and openScreen resets both. The
  // span is a view, so later drawing can change what it shows; presentedFrame returns a copy.
  return {frame, screen_.size()};
}

// --- input -------------------------------------------------------------------------------

void HeadlessDevice::setKey(int code, bool down) {
  if (code >= 0 && code < kKeyCount) {
    keys_[code] = down;
  }
}

void HeadlessDevice::releaseAllKeys() { std::fill(std::begin(keys_), std::end(keys_), false); }

bool HeadlessDevice::readKeyboard(bool (&down)[kKeyCount]) {
  if (keyboardLost_) {
    return false;
  }
  std::copy(std::begin(keys_), std::end(keys_), std::begin(down));
  return true;
}

void HeadlessDevice::pushMouseMotion(int dx, int dy) {
  mouseEvents_.push(MouseEvent{MouseEvent::Kind::Motion, dx, dy, 0});
}

void HeadlessDevice::pushMouseButton(int button, bool down) {
  mouseEvents_.push(MouseEvent{down ? MouseEvent::Kind::ButtonDown : MouseEvent::Kind::ButtonUp, 0, 0, button});
}

bool HeadlessDevice::takeMouseEvent(MouseEvent& event) { return mouseEvents_.take(event); }

void HeadlessDevice::typeText(const std::string& utf8) {
  // Text typed while input is off is dropped, not held until it is turned on.
  if (textInput_) typed_ += utf8;
}

std::string HeadlessDevice::takeTypedText() { return std::exchange(typed_, {}); }

// --- time --------------------------------------------------------------------------------

void HeadlessDevice::sleep(std::uint32_t ms) {
  now_ += ms;
  ++sleepCalls_;
  totalSleptMs_ += ms;
}

void HeadlessDevice::waitForInput(std::uint32_t untilTick) {
  ++waitCalls_;
  lastWaitUntil_ = untilTick;
  // The signed difference keeps the order right across the wrap at 2^32: from 0xFFFFFFF0 to 0x10
  // is 32 ahead. A tick already passed comes out negative, so the clock never runs back.
  const auto ahead = static_cast<std::int32_t>(untilTick - now_);
  if (waitsPassTime_ && ahead > 0) now_ = untilTick;
}

// --- sounds and message boxes ------------------------------------------------------------

bool HeadlessDevice::createSound(SoundHandle handle, std::span<const std::uint8_t> wave) {
  if (failed(Service::Sound)) {
    lastError_ = "sound fails as the test asked";
    return false;
  }
  if (handle.none() || wave.empty()) {
    lastError_ = handle.none() ? "sound handle 0 stands for none" : "empty sound file";
    return false;
  }
  // Creating a live handle again keeps one entry, so a single freeSound ends it, while
  // soundsCreated_ records both creations.
  if (std::find(liveSounds_.begin(), liveSounds_.end(), handle) == liveSounds_.end()) {
    liveSounds_.push_back(handle);
  }
  soundsCreated_.push_back(CreatedSound{handle, wave.size()});
  return true;
}

void HeadlessDevice::playSound(SoundHandle handle) {
  // Playing a handle that was never created, or was freed, leaves no record.
  if (std::find(liveSounds_.begin(), liveSounds_.end(), handle) != liveSounds_.end()) {
    soundsPlayed_.push_back(PlayedSound{handle, now_});
  }
}

void HeadlessDevice::freeSound(SoundHandle handle) {
  const auto found = std::find(liveSounds_.begin(), liveSounds_.end(), handle);
  if (found != liveSounds_.end()) {
    liveSounds_.erase(found);
    soundsFreed_.push_back(handle);
  }
}

void HeadlessDevice::messageBox(const std::string& title, const std::string& text, MessageIcon icon) {
  // Returns at once instead of waiting for a button, so an unattended run goes on.
  messageBoxes_.push_back(MessageBoxShown{title, text, icon});
  if (messageBoxesToStderr_) std::cerr << title + ": " + text + "\n" << std::flush;
}

}  // namespace tromml::platform
