// A race: a level played against the ghost of a checked run (a friend's challenge, or the
// best run kept of a level), or alone, while the player's own run is taken down step by
// step. The race's mode (app/race_mode.h) plays it; --play and --race set it up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/run_check.h"
#include "game/play_state.h"
#include "game/run.h"
#include "game/share_code.h"

namespace tromml::app {

struct Race {
  std::optional<CheckedRun> rival;  // the run raced against; none: raced alone
  game::Run own;                    // the player's steps in this try
  bool ownTooLong = false;          // more than a run may hold: the win makes no challenge
  // The step timer and the direction before the frame's game step, to tell a step taken.
  std::int32_t lastMoveTickBefore = 0;
  game::Direction directionBefore = game::Direction::Idle;
};

// The race of a decoded challenge: its run checked on its level. Nothing, with the reason,
// when the code holds no run or its run is refused (the level is then played alone).
std::optional<Race> raceOfCode(const game::DecodedCode& decoded, std::string& reason);

// Notes the player's step when the frame's game step took one (after noteBeforeStep).
void noteBeforeStep(Race& race, const game::PlayState& play);
void noteStepTaken(Race& race, const game::PlayState& play, std::int32_t frameTick);

}  // namespace tromml::app
