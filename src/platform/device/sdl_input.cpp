#include "platform/device/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/device/scancodes.h"

namespace tromml::platform {
namespace {

// The game's mouse button of an SDL one; 0 for the others.
int gameButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return mouse_button::Left;
    case SDL_BUTTON_RIGHT:
      return mouse_button::Right;
    case SDL_BUTTON_MIDDLE:
      return mouse_button::Middle;
    default:
      return 0;
  }
}

}  // namespace

bool SdlInput::isFullScreenToggle(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
         (event.key.keysym.mod & KMOD_ALT) != 0;
}

void SdlInput::close(bool windowOpen) {
  if (windowOpen) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  mouseEvents_.clear();
  pressedSinceSnapshot_.fill(false);
  textInput(false);
  gamepads_.close();
}

void SdlInput::screenOpened() {
  textInput_ = true;
  textInput(false);  // keys are read as a snapshot; no input method until a text field asks
  SDL_ShowCursor(SDL_DISABLE);
  hasFocus_ = true;
  SDL_SetRelativeMouseMode(SDL_TRUE);  // without it the pointer still moves, only less freely
  mouseEvents_.clear();
}

void SdlInput::handleEvent(const SDL_Event& event, bool windowOpen) {
  inputSinceSnapshot_ = true;
  gamepads_.handleEvent(event, hasFocus_, pressedSinceSnapshot_, mouseEvents_);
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
      if (isFullScreenToggle(event)) break;
      const int code = pcScanCodeFromUsage(static_cast<int>(event.key.keysym.scancode));
      if (code != 0) {
        pressedSinceSnapshot_[static_cast<std::size_t>(code)] = true;
        markModifiersHeld(event.key.keysym.mod);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (textInput_ && hasFocus_) {
        const char* begin = event.text.text;
        const std::string_view text(begin, std::find(begin, begin + sizeof(event.text.text), '\0') - begin);
        if (typed_.size() + text.size() <= kMaxTypedBytes) typed_ += text;
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        takeFocus(windowOpen);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        loseFocus();
      }
      break;
    default:
      break;
  }
}

// The modifiers held when a key went down count as down with it in the next snapshot,
// even when they are let go before it: Ctrl+S typed faster than a frame is seen whole.
void SdlInput::markModifiersHeld(std::uint16_t modifiers) {
  static constexpr struct {
    std::uint16_t flag;
    SDL_Scancode key;
  } kModifierKeys[] = {
      {KMOD_LCTRL, SDL_SCANCODE_LCTRL},   {KMOD_RCTRL, SDL_SCANCODE_RCTRL}, {KMOD_LSHIFT, SDL_SCANCODE_LSHIFT},
      {KMOD_RSHIFT, SDL_SCANCODE_RSHIFT}, {KMOD_LALT, SDL_SCANCODE_LALT},   {KMOD_RALT, SDL_SCANCODE_RALT},
  };
  for (const auto& modifier : kModifierKeys) {
    if ((modifiers & modifier.flag) == 0) continue;
    const int code = pcScanCodeFromUsage(static_cast<int>(modifier.key));
    if (code != 0) pressedSinceSnapshot_[static_cast<std::size_t>(code)] = true;
  }
}

void SdlInput::takeFocus(bool windowOpen) {
  hasFocus_ = true;
  if (windowOpen) {
    SDL_SetRelativeMouseMode(SDL_TRUE);
  }
}

// The player switched away: the keyboard snapshot fails and the mouse is let go until the
// window has the focus again.
void SdlInput::loseFocus() {
  hasFocus_ = false;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  mouseEvents_.clear();
  pressedSinceSnapshot_.fill(false);
}

void SdlInput::textInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  typed_.clear();
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

std::string SdlInput::takeTypedText() { return std::exchange(typed_, {}); }

bool SdlInput::readKeyboard(bool (&down)[kKeyCount]) {
  inputSinceSnapshot_ = false;
  if (!hasFocus_) {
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

bool SdlInput::takeMouseEvent(MouseEvent& event, std::uint32_t nowMs) {
  if (mouseEvents_.size() == 0 && hasFocus_) {
    gamepads_.addPointerMotion(nowMs, mouseEvents_);
  }
  return mouseEvents_.take(event);
}

}  // namespace tromml::platform
