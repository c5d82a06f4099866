// The game step: paging, drawing the current screen, moving the player, collisions and
// steering. Called once per frame by whatever plays a level; it reports what happened, and
// the caller decides what that means.
#pragma once

#include <cstdint>

#include "game/level_data.h"
#include "game/play_state.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::game {

// What one game step did.
struct StepReport {
  std::int32_t coinsTaken = 0;  // coins collected this step
  bool lifeLost = false;        // a death with a life left: the player is back at the start
  bool gameOver = false;        // a death with no life left (isGameOver)
  bool levelWon = false;        // every coin is taken (levelWon)
  bool operator==(const StepReport&) const = default;
};

StepReport gameStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                    platform::Platform& platform);

}  // namespace tromml::game
