// The game step: paging, drawing the current screen, moving the player, collisions and
// steering. Called by the frame loop once per frame while a level is played.
#pragma once

#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::game {

void gameStep(GameState& state, platform::Platform& platform);

}  // namespace tromml::game
