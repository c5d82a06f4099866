// The device a player sees and hears, through SDL and SDL_mixer.
#include "platform/device/sdl_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/device/alsa_quiet.h"
#include "platform/device/scancodes.h"
#include "platform/device/sdl_message_box.h"
#include "platform/stderr_report.h"

namespace tromml::platform {
namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannelsOut = 2;  // stereo
constexpr int kMixChunkSamples = 1024;
constexpr int kMixVoices = 16;  // sounds that can play at once
constexpr int kEventBatch = 64;
constexpr int kMaxWindowScale = 8;

bool envSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The game's mouse buttons: 1 left, 2 right, 3 middle; 0 for the others.
int gameButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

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

// Waits `nanoseconds` at most, returning early for a signal.
void pause(long nanoseconds) {
  timespec span{0, nanoseconds};
  nanosleep(&span, nullptr);
}

// The monotonic clock in nanoseconds (ticks() is its milliseconds).
std::uint64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

void SdlDestroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDestroy::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDestroy::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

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
  // The game has its own ways to quit; let Ctrl+C end the process as usual.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail(SDL_GetError());
  }
  videoUp_ = true;
  return true;
}

// SDL's keyboard and mouse come with its video. Gamepads add to the keyboard when the
// machine offers them; without them the game plays on.
bool SdlDevice::initKeyboard() {
  if (!videoUp_) return fail("no keyboard without video");
  gamepads_.open();
  return true;
}

bool SdlDevice::initMouse() { return videoUp_ || fail("no mouse without video"); }

bool SdlDevice::openMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return fail(SDL_GetError());
  }
  if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannelsOut, kMixChunkSamples) != 0) {
    fail(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixVoices);
  audioUp_ = true;
  mixerOpen_ = true;
  return true;
}

bool SdlDevice::initSound() {
  if (mixerOpen_) {
    return true;
  }
  keepAlsaQuiet();
  if (openMixer()) {
    return true;
  }
  // No sound card (or no sound server): play into SDL's silent driver so the game still runs.
  reportRefused("sound is off: " + lastError_);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return openMixer();
}

// --- screen ------------------------------------------------------------------------------

bool SdlDevice::openScreen(int width, int height, const std::string& title) {
  if (!videoUp_) {
    return fail("video is not initialised");
  }
  if (width <= 0 || height <= 0) {
    return fail("screen size must be positive");
  }
  closeScreen();
  if (!createScreen(title, width, height)) {
    fail(SDL_GetError());
    closeScreen();
    return false;
  }
  SDL_StopTextInput();  // keys are read as a snapshot; no input method wanted
  SDL_ShowCursor(SDL_DISABLE);
  hasFocus_ = true;
  SDL_SetRelativeMouseMode(SDL_TRUE);  // without it the pointer still moves, only less freely
  mouseEvents_.clear();
  return true;
}

// The window, its renderer and the texture the frame is drawn into; false as soon as one
// cannot be made, with SDL's error set.
bool SdlDevice::createScreen(const std::string& title, int width, int height) {
  window_.reset(createWindow(title, width, height));
  if (window_ == nullptr) {
    return false;
  }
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
  width_ = width;
  height_ = height;
  chooseScaling();
  texture_.reset(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
  return texture_ != nullptr;
}

// The one place the screen is taken down: the texture first, then its renderer, then the window.
void SdlDevice::closeScreen() {
  unlockTexture();
  texture_.reset();
  renderer_.reset();
  window_.reset();
}

// Full screen is asked of the window manager, which may say no, answer late, or be missing
// altogether; SDL then still reports the desktop's size. So a full-screen window is made as
// large as the desktop from the start: where full screen is not granted, the window really
// has the size the picture is scaled for, and a later answer arrives as a size change.
SDL_Window* SdlDevice::createWindow(const std::string& title, int width, int height) const {
  if (!display_.fullScreen) {
    const int scale = windowScale();
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                            height * scale, 0);
  }
  SDL_Rect desktop{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  if (SDL_GetDisplayBounds(0, &desktop) != 0) {
    desktop = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  }
  return SDL_CreateWindow(title.c_str(), desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Whole multiples keep every game pixel the same size; only a desktop with room for at
// least 2 x 2 gets them, a smaller one is filled as far as the aspect allows.
void SdlDevice::chooseScaling() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight) != 0) {
    return;
  }
  const bool roomForDouble = outputWidth >= 2 * width_ && outputHeight >= 2 * height_;
  SDL_RenderSetIntegerScale(renderer_.get(), roomForDouble ? SDL_TRUE : SDL_FALSE);
}

FrameBuffer SdlDevice::backBuffer() {
  if (texture_ == nullptr) {
    return {};
  }
  if (!textureLocked_) {
    void* pixels = nullptr;
    int pitchBytes = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitchBytes) != 0 || pixels == nullptr) {
      fail(SDL_GetError());
      return {};
    }
    locked_ = FrameBuffer{static_cast<Pixel*>(pixels), pitchBytes / static_cast<int>(sizeof(Pixel)), width_, height_};
    textureLocked_ = true;
  }
  return locked_;
}

void SdlDevice::unlockTexture() {
  if (textureLocked_) {
    SDL_UnlockTexture(texture_.get());
    textureLocked_ = false;
    locked_ = {};
  }
}

void SdlDevice::present() {
  pumpEvents();
  onShow_ = false;
  if (renderer_ == nullptr) {
    return;
  }
  unlockTexture();
  if ((SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
    return;
  }
  drawFrameInWindow();
  onShow_ = true;
  presentedAt_ = ticks();
}

// Window messages that can spoil what the window shows (exposed, resized, restored, a
// switch to or from full screen, a lost render target) clear onShow_. A frame shown for a
// second is presented again all the same, in case a window system lost the picture
// without a message: a cost of one frame a second.
bool SdlDevice::showAgain() {
  constexpr std::uint32_t kShowAtMostMs = 1000;
  pumpEvents();
  return onShow_ && renderer_ != nullptr && ticks() - presentedAt_ < kShowAtMostMs;
}

// --- events and input --------------------------------------------------------------------

void SdlDevice::pumpEvents() {
  if (!videoUp_) {
    return;
  }
  SDL_PumpEvents();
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
  inputSinceSnapshot_ = true;
  gamepads_.handleEvent(event, hasFocus_, mouseEvents_);
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (hasFocus_ && event.motion.which != SDL_TOUCH_MOUSEID) {
        mouseEvents_.push(MouseEvent{MouseEvent::Kind::Motion, event.motion.xrel, event.motion.yrel, 0});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = gameButton(event.button.button);
      if (hasFocus_ && button != 0 && event.button.which != SDL_TOUCH_MOUSEID) {
        const auto kind = event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Kind::ButtonDown : MouseEvent::Kind::ButtonUp;
        mouseEvents_.push(MouseEvent{kind, 0, 0, button});
      }
      break;
    }
    case SDL_KEYDOWN: {
      if (event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) toggleFullScreen();
        break;  // the switch is the platform's, the game does not see the key
      }
      const int code = pcScanCodeFromUsage(static_cast<int>(event.key.keysym.scancode));
      if (code != 0) {
        pressedSinceSnapshot_[static_cast<std::size_t>(code)] = true;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        takeFocus();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        loseFocus();
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_ != nullptr) {
        chooseScaling();
      }
      if (spoilsWhatIsShown(event.window.event)) onShow_ = false;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      onShow_ = false;
      break;
    default:
      break;
  }
}

// Alt+Enter: full screen to a window of the chosen scale and back. The frame keeps its size;
// the renderer scales it to whatever the window now is.
void SdlDevice::toggleFullScreen() {
  if (window_ == nullptr) return;
  onShow_ = false;
  const bool toFullScreen = !display_.fullScreen;
  SDL_Rect desktop{};
  if (toFullScreen && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &desktop) == 0) {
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

void SdlDevice::takeFocus() {
  hasFocus_ = true;
  if (window_ != nullptr) {
    SDL_SetRelativeMouseMode(SDL_TRUE);
  }
}

// The player switched away: the keyboard snapshot fails and the mouse is let go until the
// window has the focus again.
void SdlDevice::loseFocus() {
  hasFocus_ = false;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  mouseEvents_.clear();
  pressedSinceSnapshot_.fill(false);
  gamepads_.forgetPresses();
}

bool SdlDevice::readKeyboard(bool (&down)[256]) {
  pumpEvents();
  inputSinceSnapshot_ = false;
  if (!videoUp_ || !hasFocus_) {
    return false;
  }
  // A key tapped between two snapshots counts as down in the second, so a short tap during a
  // long frame is not lost.
  for (std::size_t code = 0; code < pressedSinceSnapshot_.size(); ++code) {
    down[code] = pressedSinceSnapshot_[code];
  }
  pressedSinceSnapshot_.fill(false);
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int usage = 0; usage < count; ++usage) {
    if (state[usage] != 0) {
      const int code = pcScanCodeFromUsage(usage);
      if (code != 0) {
        down[code] = true;
      }
    }
  }
  gamepads_.addKeys(down);
  return true;
}

bool SdlDevice::takeMouseEvent(MouseEvent& event) {
  if (mouseEvents_.size() == 0) {
    pumpEvents();
  }
  if (mouseEvents_.size() == 0 && hasFocus_) {
    gamepads_.addPointerMotion(ticks(), mouseEvents_);
  }
  return mouseEvents_.take(event);
}

bool SdlDevice::mouseActive() {
  pumpEvents();
  return window_ != nullptr && hasFocus_;
}

// --- time --------------------------------------------------------------------------------

std::uint32_t SdlDevice::ticks() { return static_cast<std::uint32_t>(monotonicNanoseconds() / 1000000u); }

void SdlDevice::sleep(std::uint32_t ms) { SDL_Delay(ms); }

// Looks for input every half millisecond and sleeps in between, the last nap ending on the
// nanosecond the tick count reaches untilTick: the game wakes within a fraction of a
// millisecond of a key, and on time for its timer, without keeping a core busy.
void SdlDevice::waitForInput(std::uint32_t untilTick) {
  constexpr std::uint64_t kLookEveryNs = 500000;
  for (;;) {
    pumpEvents();
    if (inputSinceSnapshot_ || !videoUp_) return;
    const std::uint64_t now = monotonicNanoseconds();
    const auto msLeft = static_cast<std::int32_t>(untilTick - static_cast<std::uint32_t>(now / 1000000u));
    if (msLeft <= 0) return;
    const std::uint64_t due = (now / 1000000u + static_cast<std::uint64_t>(msLeft)) * 1000000u;
    pause(static_cast<long>(std::min(due - now, kLookEveryNs)));
  }
}

// --- sounds ------------------------------------------------------------------------------

bool SdlDevice::createSound(SoundHandle handle, std::span<const std::uint8_t> wave) {
  if (!mixerOpen_) {
    return fail("sound is not initialised");
  }
  if (handle == 0) {
    return fail("sound handle 0 stands for none");
  }
  if (wave.empty() || wave.size() > static_cast<std::size_t>(INT_MAX)) {
    return fail("sound file has no usable size");
  }
  SDL_RWops* source = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  if (source == nullptr) {
    return fail(SDL_GetError());
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);  // closes the source
  if (chunk == nullptr) {
    return fail(Mix_GetError());
  }
  freeSound(handle);
  sounds_[handle] = Sound{chunk, -1};
  return true;
}

bool SdlDevice::playingOn(const Sound& sound) const {
  return sound.channel >= 0 && Mix_Playing(sound.channel) != 0 && Mix_GetChunk(sound.channel) == sound.chunk;
}

void SdlDevice::playSound(SoundHandle handle) {
  const auto found = sounds_.find(handle);
  if (found == sounds_.end()) {
    return;
  }
  Sound& sound = found->second;
  // A sound asked for again while it plays starts over instead of doubling.
  if (playingOn(sound)) {
    Mix_HaltChannel(sound.channel);
  }
  int channel = Mix_PlayChannel(-1, sound.chunk, 0);
  if (channel < 0) {
    // Every voice is busy: the one that has played longest makes room.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(oldest, sound.chunk, 0);
    }
  }
  sound.channel = channel;
}

void SdlDevice::freeSound(SoundHandle handle) {
  const auto found = sounds_.find(handle);
  if (found == sounds_.end()) {
    return;
  }
  if (playingOn(found->second)) {
    Mix_HaltChannel(found->second.channel);
  }
  Mix_FreeChunk(found->second.chunk);
  sounds_.erase(found);
}

int SdlDevice::channelsPlaying() const { return mixerOpen_ ? Mix_Playing(-1) : 0; }

// --- message box -------------------------------------------------------------------------

void SdlDevice::messageBox(const std::string& title, const std::string& text, MessageIcon icon) {
  // Give the pointer back while the box is up, so the player can click OK.
  const bool relative = window_ != nullptr && SDL_GetRelativeMouseMode() == SDL_TRUE;
  if (window_ != nullptr) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  const Uint32 flags = icon == MessageIcon::Information ? SDL_MESSAGEBOX_INFORMATION : 0;
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), window_.get()) != 0) {
    // No system box here (an X server without core fonts, for one): say it, and show the
    // game's own box instead.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    showOwnMessageBox(title, text, icon, window_.get(), [this] { showLastFrame(); });
  }
  if (window_ != nullptr) {
    SDL_ShowCursor(SDL_DISABLE);
    if (relative) {
      SDL_SetRelativeMouseMode(SDL_TRUE);
    }
    takeKeyboardBack();
  }
}

// Without a window manager nobody hands the keyboard back once a box has gone.
void SdlDevice::takeKeyboardBack() {
  SDL_RaiseWindow(window_.get());
  SDL_SetWindowInputFocus(window_.get());
  showLastFrame();
}

// Shows the last presented frame again where a box uncovered it.
void SdlDevice::showLastFrame() {
  if (renderer_ == nullptr || textureLocked_) {
    return;
  }
  drawFrameInWindow();
}

// Puts the frame texture into the window, scaled, and presents it. The bars beside a
// scaled frame need clearing; a frame that covers the output does not.
void SdlDevice::drawFrameInWindow() {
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

int SdlDevice::windowScale() const { return std::clamp(display_.windowScale, 1, kMaxWindowScale); }

std::string SdlDevice::windowTitle() const {
  return window_ != nullptr ? std::string(SDL_GetWindowTitle(window_.get())) : std::string();
}

// --- shutdown ----------------------------------------------------------------------------

void SdlDevice::shutdown() {
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    for (auto& [handle, sound] : sounds_) {
      Mix_FreeChunk(sound.chunk);
    }
    sounds_.clear();
    Mix_CloseAudio();
    mixerOpen_ = false;
  }
  if (audioUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
  }
  if (window_ != nullptr) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  closeScreen();
  mouseEvents_.clear();
  gamepads_.close();
  if (videoUp_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
  }
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

}  // namespace tromml::platform
