// Steering a whole game frame by frame, for tests that play it: `game` has a headless
// `device`, a `platform` over it, the game `state`, and `tick()`, which runs one frame.
#pragma once

#include <cstdint>

#include "game/level_flow.h"

namespace tromml::testing {

// Moves the pointer (which moves by relative motion only) onto "F1 NEW GAME" (x 400..540,
// y 200..230) and holds the left button for one frame.
template <typename Game>
void clickNewGame(Game& game) {
  game.device.pushMouseMotion(450 - game.platform.mouseX(), 215 - game.platform.mouseY());
  game.tick();
  game.device.pushMouseButton(1, true);
  game.tick();
  game.device.pushMouseButton(1, false);
}

// Runs frames until the pause after the level start is over (400 frames at most). The
// pause is measured on the device's own clock: a read through the platform or a recording
// device would count as one of the game's own reads.
template <typename Game>
void waitOutTheStartPause(Game& game) {
  for (int i = 0; i < 400 && game::inStartPause(game.state.play, static_cast<std::int32_t>(game.device.ticks())); ++i) {
    game.tick();
  }
}

// Holds the key for one frame, then runs frames until the player has taken a step.
template <typename Game>
void stepWith(Game& game, int key) {
  game.device.setKey(key, true);
  game.tick();
  game.device.setKey(key, false);
  const std::int32_t before = game.state.play.lastMoveTick;
  for (int i = 0; i < 100 && game.state.play.lastMoveTick == before; ++i) game.tick();
}

}  // namespace tromml::testing
