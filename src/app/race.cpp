#include "app/race.h"

#include "state/frame_clock.h"

namespace tromml::app {

std::optional<Race> raceOfCode(const game::DecodedCode& decoded, std::string& reason) {
  if (!decoded.challenge) {
    reason = "the code holds a level and no run";
    return std::nullopt;
  }
  if (!decoded.run) {
    reason = decoded.runReason;
    return std::nullopt;
  }
  std::optional<CheckedRun> checked = checkRun(decoded.level, *decoded.run, reason);
  if (!checked) return std::nullopt;
  Race race;
  race.rival = std::move(checked);
  return race;
}

void noteBeforeStep(Race& race, const game::PlayState& play) {
  race.lastMoveTickBefore = play.lastMoveTick;
  race.directionBefore = play.player.direction;
}

void noteStepTaken(Race& race, const game::PlayState& play, std::int32_t frameTick) {
  if (play.lastMoveTick == race.lastMoveTickBefore || !game::isStepDirection(race.directionBefore) || race.ownTooLong)
    return;
  const std::int32_t time = ticksSince(frameTick, play.levelStartTick);
  if (race.own.steps.size() >= game::kMaxRunSteps || time > game::kMaxRunMs) {
    race.ownTooLong = true;
    return;
  }
  race.own.steps.push_back(game::RunStep{time, race.directionBefore});
}

}  // namespace tromml::app
