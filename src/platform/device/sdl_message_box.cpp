/*
 * Puts a message in a second SDL window and runs its own event loop until the player dismisses it.
 * The picture is drawn once beforehand; its image sets the window's size and its button rectangle
 * decides which clicks count, while BoxWindow copies the image to the window at the start and
 * again after each expose or size change. The loop drains SDL's one event queue, so events meant
 * for the game's window are consumed here, and only that window's expose is acted on.
 */
#include "platform/device/sdl_message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/device/message_box_picture.h"
#include "platform/fonts.h"

namespace tromml::platform {
namespace {

// Polled, not waited for: SDL's event wait on X11 wakes itself through a message to the
// focused window, which may be the box that is just being destroyed.
constexpr Uint32 kEventPollMs = 10;

// Drivers that draw nowhere a player could see: a box there would wait for ever.
bool driverShowsNothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

bool closesBox(SDL_Scancode key) {
  return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_SPACE ||
         key == SDL_SCANCODE_ESCAPE;
}

class BoxWindow {
 public:
  BoxWindow(const MessageBoxPicture& picture, const std::string& title, SDL_Window* parent) : picture_(picture) {
    // SDL reports a failed display lookup as a negative number; the first display, 0, then serves.
    const int display = parent != nullptr ? std::max(SDL_GetWindowDisplayIndex(parent), 0) : 0;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), picture.image.width, picture.image.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    if (window_ == nullptr) return;
    // The window is still hidden here, so it is tied to its parent before it first appears.
    if (parent != nullptr) SDL_SetWindowModalFor(window_, parent);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
  }
  ~BoxWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  bool open() const { return window_ != nullptr; }
  Uint32 id() const { return SDL_GetWindowID(window_); }

  bool draw() {
    // Asked for at every draw, because a size change makes the earlier surface invalid.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return false;
    const Image& image = picture_.image;
    // This surface borrows the picture's pixels without copying them; the blit only reads them,
    // hence the const_cast.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(image.pixels.data()), image.width, image.height, 32,
                                           image.width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return false;
    // Grey fills whatever the picture does not cover. The picture goes to the top left corner, so
    // mouse positions compare with okButton without an offset.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0xF0, 0xF0, 0xF0));
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    return SDL_UpdateWindowSurface(window_) == 0;
  }

 private:
  // Not a copy: the picture must outlive the box, so showOwnMessageBox declares it first.
  const MessageBoxPicture& picture_;
  SDL_Window* window_ = nullptr;
};

}  // namespace

bool showOwnMessageBox(const std::string& title, const std::string& text, MessageIcon icon, SDL_Window* parent,
                       const std::function<void()>& repaintParent) {
  if (driverShowsNothing()) return false;
  FontStore fonts;
  fonts.init();
  const MessageBoxPicture picture = drawMessageBoxPicture(fonts, title, text, icon);
  BoxWindow box(picture, title, parent);
  if (!box.open() || !box.draw()) return false;

  const Uint32 boxId = box.id();
  // SDL window ids start at 1, so 0 stands for no parent.
  const Uint32 parentId = parent != nullptr ? SDL_GetWindowID(parent) : 0;
  SDL_Scancode keyHeld = SDL_SCANCODE_UNKNOWN;  // a closing key pressed while the box was up
  bool buttonHeld = false;
  for (;;) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
      SDL_Delay(kEventPollMs);
      continue;
    }
    switch (event.type) {
      case SDL_KEYDOWN:
        // Repeats are skipped so that a key already down when the box opened cannot close it. With
        // Return held from before, keyHeld stays unknown and its release is ignored; a fresh press
        // and release closes the box.
        if (event.key.repeat == 0 && closesBox(event.key.keysym.scancode)) keyHeld = event.key.keysym.scancode;
        break;
      case SDL_KEYUP:
        if (keyHeld != SDL_SCANCODE_UNKNOWN && event.key.keysym.scancode == keyHeld) return true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID == boxId && event.button.button == SDL_BUTTON_LEFT) {
          // A press beside the button clears the flag, so dragging onto OK and letting go there
          // does not count as a click.
          buttonHeld = picture.okButton.contains(event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == boxId && event.button.button == SDL_BUTTON_LEFT && buttonHeld &&
            picture.okButton.contains(event.button.x, event.button.y)) {
          return true;
        }
        buttonHeld = false;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.windowID == boxId) {
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            box.draw();
          }
        } else if (event.window.windowID == parentId && parentId != 0 &&
                   event.window.event == SDL_WINDOWEVENT_EXPOSED && repaintParent) {
          // The caller is blocked in this loop, so its window can only be repainted from here.
          repaintParent();
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace tromml::platform
