// A run: what the player did in one level, from the level's start to the win, as the
// steps the player took, each with its direction and its time since the level's start.
// Deaths and the pauses after them are in it as the game played them: a step into the
// ground is one of its steps, and the next step comes after the pause. Given the level,
// the game's own rules make everything else of the run again (app/run_check.h).
//
// Inside a challenge code a run is (game/payload_bytes.h for the numbers):
//
//   count      varint, at most kMaxRunSteps
//   per step   a byte: bits 0-1 the direction (0 right, 1 left, 2 up, 3 down), bits 2-7
//              the time since the step before (the level's start for the first) less the
//              step interval, 0 to 62; 63: the whole time follows as a varint
//
// A player steps once in every 150 ms while walking, so most steps are one byte of the
// same few values, which the code's packing squeezes to next to nothing.
//
// Made by the race (app/race_mode.h), carried by challenge codes (game/share_code.h),
// checked by playing (app/run_check.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/payload_bytes.h"
#include "game/play_state.h"

namespace tromml::game {

// The longest run: half an hour, in which no more than kMaxRunSteps steps fit.
inline constexpr std::int32_t kMaxRunMs = 30 * 60 * 1000;
inline constexpr std::int32_t kRunStepIntervalMs = 150;
inline constexpr std::size_t kMaxRunSteps = kMaxRunMs / kRunStepIntervalMs;

struct RunStep {
  std::int32_t time = 0;  // ms since the level's start
  Direction direction = Direction::Right;
  bool operator==(const RunStep&) const = default;
};

struct Run {
  std::vector<RunStep> steps;
  bool operator==(const Run&) const = default;
};

// True for the four directions a step goes in (not idle).
inline bool isStepDirection(Direction direction) {
  return direction == Direction::Right || direction == Direction::Left || direction == Direction::Up ||
         direction == Direction::Down;
}

// The run's time: that of its last step, which wins the level (0 for no step).
std::int32_t runTime(const Run& run);

// Why the run cannot travel ("" when it can): more steps than kMaxRunSteps, a step
// without a direction of travel, times that go back, or longer than kMaxRunMs.
std::string runProblem(const Run& run);

// Appends the run's bytes; the run is one runProblem passes.
void putRun(std::vector<std::uint8_t>& out, const Run& run);

// Reads a run; "" when it is good, else why not (beyond the limits, malformed). The
// count is checked against the bytes left before anything is held.
std::string readRun(PayloadReader& in, Run& run);

// The time as a player reads it: seconds with a comma and hundredths ("12,34"), minutes
// in front from one minute on ("1:02,34").
std::string runTimeText(std::int32_t ms);

}  // namespace tromml::game
