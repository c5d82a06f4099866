// The game step: paging, drawing the current screen, moving the player, collisions and
// steering. Called by the frame loop once per frame while a level is played.
#pragma once

#include "game/level_data.h"
#include "game/play_state.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::game {

void gameStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
              platform::Platform& platform);

}  // namespace tromml::game
