/*
 * Turns a decoded challenge into a race once its run has passed the check.
 */
#include "app/race.h"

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
  // The player's own run stays empty here; RaceMode::enter resets it for every try.
  race.rival = std::move(checked);
  return race;
}

}  // namespace tromml::app
