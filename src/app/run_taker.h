// The player's run taken down as it is played: the step timer and the direction before
// each frame's game step, and a step noted whenever the step timer fired with Tromml
// walking. What plays a level alone and keeps its runs (the race, the editor's play-test)
// calls it around the game step; a run that grows past a run's limits is marked too long
// and stops growing.
#pragma once

#include <cstdint>

#include "game/play_state.h"
#include "game/run.h"

namespace tromml::app {

struct RunTaker {
  game::Run run;
  bool tooLong = false;  // more than a run may hold: it makes no challenge and is not kept
  std::int32_t lastMoveTickBefore = 0;
  game::Direction directionBefore = game::Direction::Idle;
};

// Before the frame's game step.
void noteBeforeStep(RunTaker& taker, const game::PlayState& play);
// After it: the step, if it took one, at its time since the level's start.
void noteStepTaken(RunTaker& taker, const game::PlayState& play, std::int32_t frameTick);

}  // namespace tromml::app
