// Tromml: the program entry. Owns the device, the platform and the game state, and
// hands them to the game; returns the game's exit code.
#include "app/game.h"
#include "platform/sdl_device.h"

int main() {
  tromml::platform::SdlDevice device;
  tromml::platform::Platform platform(device);
  tromml::GameState state;
  return tromml::app::runGame(state, platform);
}
