// A run checked by playing it: before a challenge is raced, its run is played on its level
// headless, on a device and a platform of its own, by the game's own step, rules and
// pictures (the data folder's resource list), with the keys the run asks for at the times it
// asks. Only a run whose steps the game takes at their times, and whose last step wins the
// level, counts; whatever else it is, altered, forged, made for another level, cut short
// or going on past the win, it is refused with a one-line reason. The work a run can ask
// for is bound: its steps (game/run.h) and the frames played for them.
//
// What the check saw is the run's track: where Tromml stood from each frame on, which the
// race draws as the ghost. Called by --play, --race and the race's win (app/race_mode.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/play_state.h"
#include "game/run.h"
#include "game/share_code.h"

namespace tromml::app {

// Where Tromml stood, and which way it looked, from `time` ms after the level's start on.
struct GhostPlace {
  std::int32_t time = 0;
  std::int32_t screen = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  game::Direction direction = game::Direction::Idle;
  bool operator==(const GhostPlace&) const = default;
};

struct CheckedRun {
  game::Run run;
  std::vector<GhostPlace> track;  // in time order, the level's start first
  std::int32_t time = 0;          // the winning step's time since the level's start
};

// The most frames a check plays: two a step (the turn and the step) and one more a step
// for the frames after one (a page, a second coin on the same cell).
inline constexpr std::size_t kMaxCheckFrames = 3 * game::kMaxRunSteps;
// The most objects those frames may meet (each frame walks its screen's objects): the
// longest run over screens of a few hundred objects fits, as do ten thousand frames over
// screens full of them.
inline constexpr std::uint64_t kMaxCheckObjects = std::uint64_t{8} << 20;

// The run played on the level; nothing, with the reason, when it does not win it.
std::optional<CheckedRun> checkRun(const game::SharedLevel& level, const game::Run& run, std::string& reason);

// Where the run stood at `time` ms since the level's start.
const GhostPlace& ghostAt(const CheckedRun& checked, std::int32_t time);

}  // namespace tromml::app
