// Drawing the current screen of the level: its ground, coins and grass in file order,
// later objects over earlier ones. Called by the game step before the player is drawn.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::game {

// The picture name of a drawable object kind (11 to 14), or nullptr for any other kind.
const char* pictureOfKind(std::int32_t kind);

void drawLevelScreen(GameState& state, platform::Platform& platform);

}  // namespace tromml::game
