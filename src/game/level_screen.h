// Drawing the current screen of the level: its ground, coins and grass in file order,
// later objects over earlier ones. Called by the game step before the player is drawn.
#pragma once

#include <cstdint>

#include "game/level_data.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::game {

// The picture name of a known kind (kKnownKinds), or nullptr for any other kind.
const char* pictureOfKind(std::int32_t kind);

// Draws the objects of the screen `screenIndex`.
void drawLevelScreen(LevelData& levelData, std::int32_t screenIndex, resources::Registry& registry, FrameClock& clock,
                     platform::Platform& platform);

}  // namespace tromml::game
