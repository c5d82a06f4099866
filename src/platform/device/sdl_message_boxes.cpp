#include "platform/device/sdl_message_boxes.h"

#include <SDL.h>

#include <cstdio>

#include "platform/device/sdl_message_box.h"
#include "platform/device/sdl_window.h"

namespace tromml::platform {

void SdlMessageBoxes::show(const std::string& title, const std::string& text, MessageIcon icon) {
  SDL_Window* window = window_.window();
  // Give the pointer back while the box is up, so the player can click OK.
  const bool relative = window != nullptr && SDL_GetRelativeMouseMode() == SDL_TRUE;
  if (window != nullptr) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
  }
  const Uint32 flags = icon == MessageIcon::Information ? SDL_MESSAGEBOX_INFORMATION : 0;
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), window) != 0) {
    // No system box here (an X server without core fonts, for one): say it, and show the
    // game's own box instead.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    showOwnMessageBox(title, text, icon, window, [this] { window_.showLastFrame(); });
  }
  if (window != nullptr) {
    SDL_ShowCursor(SDL_DISABLE);
    if (relative) {
      SDL_SetRelativeMouseMode(SDL_TRUE);
    }
    takeKeyboardBack();
  }
}

// Without a window manager nobody hands the keyboard back once a box has gone.
void SdlMessageBoxes::takeKeyboardBack() {
  SDL_RaiseWindow(window_.window());
  SDL_SetWindowInputFocus(window_.window());
  window_.showLastFrame();
}

}  // namespace tromml::platform
