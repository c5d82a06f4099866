// A gamepad made of software: SDL's virtual joystick with the standard pad layout (its buttons
// and axes numbered as SDL numbers a game controller's), which SDL recognises as a game
// controller. Plugged in on construction, unplugged by unplug() or on destruction.
// The joystick service must be up (the SDL device's initKeyboard() starts it).
#pragma once

#include <SDL.h>

namespace tromml::testing {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "software pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  bool isGameController() const {
    const int index = deviceIndex();
    return index >= 0 && SDL_IsGameController(index) == SDL_TRUE;
  }

  // Takes effect when the device next pumps SDL's events.
  void button(SDL_GameControllerButton which, bool down) {
    if (joystick_ != nullptr) SDL_JoystickSetVirtualButton(joystick_, which, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis which, int value) {
    if (joystick_ != nullptr) SDL_JoystickSetVirtualAxis(joystick_, which, static_cast<Sint16>(value));
  }
  void leftStick(int x, int y) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    axis(SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  void rightStick(int x, int y) {
    axis(SDL_CONTROLLER_AXIS_RIGHTX, x);
    axis(SDL_CONTROLLER_AXIS_RIGHTY, y);
  }

  void unplug() {
    if (joystick_ == nullptr) return;
    const int index = deviceIndex();
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

 private:
  // Device indexes shift as pads come and go; the instance id stays.
  int deviceIndex() const {
    if (joystick_ == nullptr) return -1;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) return i;
    }
    return -1;
  }

  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace tromml::testing
