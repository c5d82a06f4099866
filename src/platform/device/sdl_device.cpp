// The device a player sees and hears: SDL's video and events, handed to the services.
#include "platform/device/sdl_device.h"

#include <SDL.h>

namespace tromml::platform {
namespace {

constexpr int kEventBatch = 64;

bool envSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && value[0] != '\0';
}

// An X server that is busy with other clients now and then drops a connection it has not
// accepted yet; a game started at that moment would end at once. A display that is really
// missing is still said within a second.
constexpr int kDisplayTries = 10;
constexpr Uint32 kDisplayRetryMs = 100;

bool initVideoDriver(bool driverNamed) {
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (driverNamed || attempt == kDisplayTries) return false;
    SDL_Delay(kDisplayRetryMs);
  }
}

}  // namespace

SdlDevice::~SdlDevice() { shutdown(); }

bool SdlDevice::fail(const std::string& reason) {
  lastError_ = reason;
  return false;
}

// --- services ----------------------------------------------------------------------------

bool SdlDevice::initVideo() {
  if (videoUp_) {
    return true;
  }
  // Without a display SDL would quietly pick an off-screen driver and the player would see
  // nothing, so say so instead. SDL_VIDEODRIVER names a driver on purpose (tests use "dummy").
  if (!envSet("SDL_VIDEODRIVER") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
    return fail("no display: set DISPLAY or WAYLAND_DISPLAY");
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game catches its quit signals itself
  // Only the display named: where it cannot be opened SDL would fall back to a driver that
  // shows nothing, a game nobody can see or quit.
  const bool driverNamed = envSet("SDL_VIDEODRIVER");
  if (!driverNamed) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                            envSet("DISPLAY") ? (envSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11") : "wayland",
                            SDL_HINT_OVERRIDE);
  }
  if (!initVideoDriver(driverNamed)) {
    if (driverNamed) return fail(SDL_GetError());
    const char* display = envSet("DISPLAY") ? SDL_getenv("DISPLAY") : SDL_getenv("WAYLAND_DISPLAY");
    return fail(std::string("cannot open the display ") + display);
  }
  videoUp_ = true;
  return true;
}

// SDL's keyboard and mouse come with its video. Gamepads add to the keyboard when the
// machine offers them; without them the game plays on.
bool SdlDevice::initKeyboard() {
  if (!videoUp_) return fail("no keyboard without video");
  input_.open();
  return true;
}

bool SdlDevice::initMouse() { return videoUp_ || fail("no mouse without video"); }

bool SdlDevice::initSound() { return sound_.open(lastError_); }

// --- screen ------------------------------------------------------------------------------

bool SdlDevice::openScreen(int width, int height, const std::string& title) {
  if (!videoUp_) {
    return fail("video is not initialised");
  }
  if (width <= 0 || height <= 0) {
    return fail("screen size must be positive");
  }
  if (!window_.open(title, width, height, lastError_)) {
    return false;
  }
  input_.screenOpened();
  return true;
}

FrameBuffer SdlDevice::backBuffer() { return window_.backBuffer(); }

void SdlDevice::changedBeforePresent(std::span<const FrameRect> changed) { window_.changedBeforePresent(changed); }

void SdlDevice::present() {
  pumpEvents();
  window_.present();
}

bool SdlDevice::showAgain() {
  pumpEvents();
  return window_.stillShows();
}

// --- events and input --------------------------------------------------------------------

// The window system queues its events, so after the keyboard's read at the start of a frame
// it is asked for new ones at most once a millisecond (the frame then asks for mouse, text
// and the window's state, each of which would ask again); what SDL has queued meanwhile, as
// when a wait for input woke for an event, is handled at every call. Gamepads are read by
// their state: with one open every call asks, so a tap between two calls is not lost.
void SdlDevice::pumpEvents(bool always) {
  if (!videoUp_) {
    return;
  }
  const std::uint32_t now = clock_.ticks();
  if (always || !pumpedYet_ || now != pumpedAt_ || input_.gamepadsOpen() > 0) {
    SDL_PumpEvents();
    pumpedYet_ = true;
    pumpedAt_ = now;
  }
  SDL_Event events[kEventBatch];
  for (;;) {
    const int count = SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (count <= 0) {
      break;
    }
    for (int i = 0; i < count; ++i) {
      handleEvent(events[i]);
    }
  }
}

void SdlDevice::handleEvent(const SDL_Event& event) {
  input_.handleEvent(event, window_.isOpen());
  if (SdlInput::isFullScreenToggle(event)) {
    if (event.key.repeat == 0) window_.toggleFullScreen();
    return;
  }
  window_.handleEvent(event);
}

bool SdlDevice::readKeyboard(bool (&down)[kKeyCount]) {
  pumpEvents(true);
  if (!videoUp_) {
    return false;
  }
  return input_.readKeyboard(down);
}

bool SdlDevice::takeMouseEvent(MouseEvent& event) {
  if (!input_.mouseEventPending()) {
    pumpEvents();
  }
  return input_.takeMouseEvent(event, clock_.ticks());
}

bool SdlDevice::mouseActive() {
  pumpEvents();
  return window_.isOpen() && input_.hasFocus();
}

void SdlDevice::textInput(bool on) {
  if (videoUp_) input_.textInput(on);
}

std::string SdlDevice::takeTypedText() {
  pumpEvents();
  return input_.takeTypedText();
}

std::string SdlDevice::clipboardText() {
  char* text = SDL_GetClipboardText();  // "" when the clipboard holds no text
  if (text == nullptr) return "";
  std::string copied(text);
  SDL_free(text);
  return copied;
}

void SdlDevice::setClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlDevice::waitForInput(std::uint32_t untilTick) {
  clock_.waitUntil(untilTick, [this] {
    pumpEvents();
    return input_.arrivedSinceSnapshot() || !videoUp_;
  });
}

// --- sound and message boxes -------------------------------------------------------------

bool SdlDevice::createSound(SoundHandle handle, std::span<const std::uint8_t> wave) {
  return sound_.create(handle, wave, lastError_);
}

void SdlDevice::messageBox(const std::string& title, const std::string& text, MessageIcon icon) {
  messageBoxes_.show(title, text, icon);
}

// --- shutdown ----------------------------------------------------------------------------

void SdlDevice::shutdown() {
  sound_.close();
  input_.close(window_.isOpen());
  window_.close();
  if (videoUp_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
  }
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

}  // namespace tromml::platform
