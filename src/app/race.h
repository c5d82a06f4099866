// A race: a level played against the ghost of a checked run (a friend's challenge, or the
// best run kept of a level), or alone, while the player's own run is taken down step by
// step. The race's mode (app/race_mode.h) plays it; --play and --race set it up.
#pragma once

#include <optional>
#include <string>

#include "app/run_check.h"
#include "app/run_taker.h"
#include "game/run.h"
#include "game/share_code.h"

namespace tromml::app {

struct Race {
  std::optional<CheckedRun> rival;  // the run raced against; none: raced alone
  RunTaker own;                     // the player's steps in this try
};

// The race of a decoded challenge: its run checked on its level. Nothing, with the reason,
// when the code holds no run or its run is refused (the level is then played alone).
std::optional<Race> raceOfCode(const game::DecodedCode& decoded, std::string& reason);

}  // namespace tromml::app
