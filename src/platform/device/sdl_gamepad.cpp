// Gamepads through SDL's game controller service, which knows the button layout of most pads.
#include "platform/device/sdl_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/types.h"

namespace tromml::platform {
namespace {

constexpr double kStickFullTravel = 32767.0;

// The key a pad button holds, or 0.
int keyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return key::W;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return key::A;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return key::S;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return key::D;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
      return key::Escape;
    default:
      return 0;
  }
}

// The key the left stick holds along one axis at this value, or 0 inside the dead zone.
// Up and left are negative.
int keyOfLeftStick(int axis, int value) {
  const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!horizontal && axis != SDL_CONTROLLER_AXIS_LEFTY) return 0;
  if (value < -kStickDeadZone) return horizontal ? key::A : key::W;
  if (value > kStickDeadZone) return horizontal ? key::D : key::S;
  return 0;
}

// Pointer velocity in pixels per second for a stick at (x, y): none inside the dead zone,
// then growing with the square of the push beyond it, so small pushes aim finely.
void addStickVelocity(int x, int y, double& vx, double& vy) {
  const double length = std::hypot(static_cast<double>(x), static_cast<double>(y));
  const double deadZone = kStickDeadZone;
  if (length <= deadZone) return;
  const double push = std::min(1.0, (length - deadZone) / (kStickFullTravel - deadZone));
  const double speed = kPointerFullSpeed * push * push;
  vx += speed * x / length;
  vy += speed * y / length;
}

}  // namespace

SdlGamepads::~SdlGamepads() { close(); }

bool SdlGamepads::open() {
  if (up_) return true;
  // The device decides itself whether the game has the player's attention, also on video
  // drivers that never report a keyboard focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  up_ = true;
  return true;
}

void SdlGamepads::close() {
  for (auto& [instance, controller] : pads_) SDL_GameControllerClose(controller);
  pads_.clear();
  pointerStarted_ = false;
  if (up_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    up_ = false;
  }
}

void SdlGamepads::plugIn(int deviceIndex) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || pads_.count(instance) != 0) return;  // SDL may announce a pad twice
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller != nullptr) pads_[instance] = controller;
}

// SDL lets go of every button and centres every stick of a pad before it reports the pad
// gone, so what it held is released through the usual events.
void SdlGamepads::unplug(std::int32_t instance) {
  const auto found = pads_.find(instance);
  if (found == pads_.end()) return;
  SDL_GameControllerClose(found->second);
  pads_.erase(found);
}

void SdlGamepads::handleEvent(const SDL_Event& event, bool focused, KeyPresses& pressed, MouseQueue& mouse) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      plugIn(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      unplug(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (!focused || pads_.count(event.cbutton.which) == 0) break;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        mouse.push(MouseEvent{down ? MouseEvent::Kind::ButtonDown : MouseEvent::Kind::ButtonUp, 0, 0, 1});
      } else if (const int code = keyOfButton(event.cbutton.button); down && code != 0) {
        pressed[static_cast<std::size_t>(code)] = true;
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (focused && pads_.count(event.caxis.which) != 0) {
        if (const int code = keyOfLeftStick(event.caxis.axis, event.caxis.value); code != 0) {
          pressed[static_cast<std::size_t>(code)] = true;
        }
      }
      break;
    default:
      break;
  }
}

void SdlGamepads::addKeys(bool (&down)[kKeyCount]) {
  const auto hold = [&down](int code) {
    if (code != 0) down[code] = true;
  };
  for (const auto& [instance, controller] : pads_) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0) {
        hold(keyOfButton(button));
      }
    }
    for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
      hold(keyOfLeftStick(axis, SDL_GameControllerGetAxis(controller, axis)));
    }
  }
}

void SdlGamepads::addPointerMotion(std::uint32_t nowMs, MouseQueue& mouse) {
  const std::uint32_t gapMs = pointerStarted_ ? std::min(nowMs - lastPointerMs_, kPointerLongestGapMs) : 0;
  pointerStarted_ = true;
  lastPointerMs_ = nowMs;
  double vx = 0.0;
  double vy = 0.0;
  for (const auto& [instance, c] : pads_) {
    addStickVelocity(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                     SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), vx, vy);
    addStickVelocity(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX),
                     SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), vx, vy);
  }
  if (vx == 0.0 && vy == 0.0) {
    pointerRestX_ = 0.0;
    pointerRestY_ = 0.0;
    return;
  }
  const double seconds = gapMs / 1000.0;
  pointerRestX_ += std::clamp(vx, -kPointerFullSpeed, kPointerFullSpeed) * seconds;
  pointerRestY_ += std::clamp(vy, -kPointerFullSpeed, kPointerFullSpeed) * seconds;
  const int dx = static_cast<int>(pointerRestX_);  // toward zero; the rest waits
  const int dy = static_cast<int>(pointerRestY_);
  pointerRestX_ -= dx;
  pointerRestY_ -= dy;
  if (dx != 0 || dy != 0) mouse.push(MouseEvent{MouseEvent::Kind::Motion, dx, dy, 0});
}

}  // namespace tromml::platform
