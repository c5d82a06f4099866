#include "platform/web/page_device.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace tromml::platform {

namespace {
// The longest nap while waiting for input: short enough that a key wakes the game at once.
constexpr std::uint32_t kLookEveryMs = 4;
}  // namespace

void PageDevice::present() {
  ForwardingDevice::present();
  EM_ASM({
    if (Module.onFramePresented) Module.onFramePresented();
  });
  emscripten_sleep(0);  // lets the browser show the frame and deliver input
}

void PageClock::sleep(std::uint32_t ms) { emscripten_sleep(ms); }

void PageClock::waitForInput(std::uint32_t untilTick) {
  for (;;) {
    if (input_.pending()) return;
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;  // left for the SDL device
    const auto msLeft = static_cast<std::int32_t>(untilTick - ticks());
    if (msLeft <= 0) return;
    emscripten_sleep(std::min(static_cast<std::uint32_t>(msLeft), kLookEveryMs));
  }
}

void PageDevice::playSound(SoundHandle handle) {
  ForwardingDevice::playSound(handle);
  EM_ASM({
    if (Module.onSoundStarted) Module.onSoundStarted();
  });
}

void PageDevice::setClipboardText(const std::string& utf8) {
  clipboard_ = utf8;
  EM_ASM(
      {
        if (Module.onCopied) Module.onCopied(UTF8ToString($0));
      },
      utf8.c_str());
}

bool PageDevice::readKeyboard(bool (&down)[kKeyCount]) { return input_.readKeyboard(inner(), down); }

bool PageDevice::takeMouseEvent(MouseEvent& event) { return input_.takeMouseEvent(inner(), event); }

}  // namespace tromml::platform
