#include "platform/device/sdl_clock.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>

namespace tromml::platform {
namespace {

// Waits `nanoseconds` at most, returning early for a signal.
void pause(long nanoseconds) {
  timespec span{0, nanoseconds};
  nanosleep(&span, nullptr);
}

// The monotonic clock in nanoseconds (ticks() is its milliseconds).
std::uint64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

std::uint32_t SdlClock::ticks() const { return static_cast<std::uint32_t>(monotonicNanoseconds() / 1000000u); }

void SdlClock::sleep(std::uint32_t ms) const { SDL_Delay(ms); }

// Far from the tick the game sleeps until the window system has an event for it (SDL waits
// on its connection), and the last naps end on the nanosecond the tick count reaches
// untilTick: the game wakes within a fraction of a millisecond of a key, and on time for its
// timer, without waking hundreds of times a frame.
void SdlClock::waitUntil(std::uint32_t untilTick, const std::function<bool()>& inputArrived) const {
  constexpr std::uint64_t kLookEveryNs = 500000;
  // Naps, not an event wait, for the last milliseconds; and a signal is looked at at least
  // this often.
  constexpr std::int32_t kNapsForLastMs = 2;
  constexpr std::int32_t kLongestEventWaitMs = 100;
  for (;;) {
    if (inputArrived()) return;
    const std::uint64_t now = monotonicNanoseconds();
    const auto msLeft = static_cast<std::int32_t>(untilTick - static_cast<std::uint32_t>(now / 1000000u));
    if (msLeft <= 0) return;
    if (msLeft > kNapsForLastMs && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
      SDL_WaitEventTimeout(nullptr, std::min(msLeft - kNapsForLastMs, kLongestEventWaitMs));
      continue;
    }
    const std::uint64_t due = (now / 1000000u + static_cast<std::uint64_t>(msLeft)) * 1000000u;
    pause(static_cast<long>(std::min(due - now, kLookEveryNs)));
  }
}

}  // namespace tromml::platform
