/*
 * Checks a run, turns it into bytes and back, and words its time for the player. Writing relies on
 * a run that runProblem has passed, while reading checks the limits itself. Both sides keep a
 * running time and store the gap between steps, so they must agree on the layout of the step byte.
 */
#include "game/run.h"

#include <algorithm>

namespace tromml::game {

namespace {

constexpr std::uint8_t kDirectionMask = 0x03;
constexpr std::uint8_t kGapShift = 2;
constexpr std::uint32_t kWholeTimeFollows = 63;
// A direction's place here is its two-bit code, so another order would turn the steps of codes
// already made.
constexpr Direction kDirections[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};

std::uint8_t directionCode(Direction direction) {
  const auto* at = std::find(std::begin(kDirections), std::end(kDirections), direction);
  return static_cast<std::uint8_t>(at - std::begin(kDirections));
}

std::string twoDigits(std::int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::int32_t runTime(const Run& run) { return run.steps.empty() ? 0 : run.steps.back().time; }

std::string runProblem(const Run& run) {
  if (run.steps.size() > kMaxRunSteps) return "the run has more than " + std::to_string(kMaxRunSteps) + " steps";
  // Starting at 0 also refuses a negative first time. As times cannot fall, the last one is the
  // longest.
  std::int32_t last = 0;
  for (const RunStep& step : run.steps) {
    if (!isStepDirection(step.direction)) return "a step of the run goes nowhere";
    if (step.time < last) return "the run's steps go back in time";
    last = step.time;
  }
  if (last > kMaxRunMs) return "the run is longer than " + std::to_string(kMaxRunMs / 60000) + " minutes";
  return "";
}

void putRun(std::vector<std::uint8_t>& out, const Run& run) {
  putVarint(out, static_cast<std::uint32_t>(run.steps.size()));
  std::int32_t last = 0;
  for (const RunStep& step : run.steps) {
    const auto gap = static_cast<std::uint32_t>(step.time - last);
    const std::uint32_t beyond = gap - kRunStepIntervalMs;
    // A gap under 150 wraps around in beyond, hence the first test. 212 ms to the right gives the
    // byte 248 (62 << 2); 1000 ms to the left gives 253 and then 1000 as a varint.
    const bool fits = gap >= kRunStepIntervalMs && beyond < kWholeTimeFollows;
    out.push_back(
        static_cast<std::uint8_t>(directionCode(step.direction) | ((fits ? beyond : kWholeTimeFollows) << kGapShift)));
    if (!fits) putVarint(out, gap);
    last = step.time;
  }
}

// After a refusal the run may still hold the steps read so far; the callers clear it.
std::string readRun(PayloadReader& in, Run& run) {
  run = Run{};
  const std::uint32_t count = in.varint();
  if (in.failed()) return "the run inside the code is malformed";
  if (count > kMaxRunSteps) return "the run has more than " + std::to_string(kMaxRunSteps) + " steps";
  if (count > in.left()) return "the run inside the code is malformed";
  run.steps.reserve(count);
  // 64 bits take any 32-bit gap without overflow, and the limit check below keeps the cast exact.
  std::int64_t time = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t byte = in.byte();
    const std::uint32_t gap = byte >> kGapShift;
    time += gap == kWholeTimeFollows ? in.varint() : gap + kRunStepIntervalMs;
    if (in.failed()) return "the run inside the code is malformed";
    if (time > kMaxRunMs) return "the run is longer than " + std::to_string(kMaxRunMs / 60000) + " minutes";
    run.steps.push_back(RunStep{static_cast<std::int32_t>(time), kDirections[byte & kDirectionMask]});
  }
  return "";
}

// Cuts off rather than rounds: 62349 ms is 6234 hundredths, so "1:02,34".
std::string runTimeText(std::int32_t ms) {
  ms = std::max(ms, 0);
  const std::int32_t hundredths = ms / 10;
  const std::int32_t seconds = hundredths / 100;
  const std::string fraction = "," + twoDigits(hundredths % 100);
  if (seconds < 60) return std::to_string(seconds) + fraction;
  return std::to_string(seconds / 60) + ":" + twoDigits(seconds % 60) + fraction;
}

}  // namespace tromml::game
