/*
 * Finds a step by comparing lastMoveTick as noteBeforeStep saved it with its value afterwards, so
 * the two calls must bracket the game step in each frame.
 */
#include "app/run_taker.h"

#include "state/frame_clock.h"

namespace tromml::app {

void noteBeforeStep(RunTaker& taker, const game::PlayState& play) {
  taker.lastMoveTickBefore = play.lastMoveTick;
  taker.directionBefore = play.player.direction;
}

void noteStepTaken(RunTaker& taker, const game::PlayState& play, std::int32_t frameTick) {
  if (play.lastMoveTick == taker.lastMoveTickBefore || !game::isStepDirection(taker.directionBefore) || taker.tooLong) {
    return;
  }
  const std::int32_t time = ticksSince(frameTick, play.levelStartTick);
  // A step at exactly kMaxRunMs is still noted; steps already taken down stay.
  if (taker.run.steps.size() >= game::kMaxRunSteps || time > game::kMaxRunMs) {
    taker.tooLong = true;
    return;
  }
  taker.run.steps.push_back(game::RunStep{time, taker.directionBefore});
}

}  // namespace tromml::app
