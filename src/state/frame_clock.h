// The frame's clock: the tick taken at the top of every frame, which all timing within the
// frame uses, and the earliest tick at which a timer checked during the frame fires next.
// The frame loop sets it; the resource lookup (animations) and the player step (the step
// rhythm) read it through timerFires.
#pragma once

#include <cstdint>
#include <optional>

namespace tromml {

struct FrameClock {
  std::int32_t frameTick = 0;
  // The earliest tick at which a timer checked during the frame fires next (see
  // timerFires), or the frame's own tick when the state holds work for the very next frame;
  // reset at the start of each frame.
  std::optional<std::int32_t> nextDue;
};

// Wrap-safe tick arithmetic. Ticks are 32-bit millisecond counts that wrap, so times are
// compared by their difference, never by adding to a tick.
constexpr std::int32_t ticksSince(std::int32_t now, std::int32_t since) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(since));
}

// True when `interval` milliseconds have passed from `since` to `now`. A `since` that lies
// more than 24 days back (or a clock that jumped back) reads as a negative difference and
// also counts as due, so a stale mark such as the 0 of a fresh game never blocks.
constexpr bool tickReached(std::int32_t now, std::int32_t since, std::int32_t interval) {
  const std::int32_t elapsed = ticksSince(now, since);
  return elapsed < 0 || elapsed >= interval;
}

// The tick `ms` milliseconds after `tick`, wrapping as the clock does.
constexpr std::int32_t tickAfter(std::int32_t tick, std::int32_t ms) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) + static_cast<std::uint32_t>(ms));
}

// Notes that something of the frame's state changes at `due`: clock.nextDue becomes it
// when it comes sooner than the one noted.
inline void noteDue(FrameClock& clock, std::int32_t due) {
  if (!clock.nextDue || ticksSince(due, clock.frameTick) < ticksSince(*clock.nextDue, clock.frameTick)) {
    clock.nextDue = due;
  }
}

// A timer that fires every `interval` ms of the frame's tick: true when tickReached says
// so, and then `since` becomes the frame's tick. Either way it notes in clock.nextDue the
// tick it fires on next, so that a frame in which nothing happens may wait until then.
inline bool timerFires(FrameClock& clock, std::int32_t& since, std::int32_t interval) {
  const bool fires = tickReached(clock.frameTick, since, interval);
  if (fires) since = clock.frameTick;
  noteDue(clock, tickAfter(since, interval));
  return fires;
}

}  // namespace tromml
