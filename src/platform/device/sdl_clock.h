// The SDL device's clock: milliseconds of the monotonic clock (they wrap at 2^32), sleeping,
// and waiting for a tick while looking for input. Owned by the SDL device.
#pragma once

#include <cstdint>
#include <functional>

namespace tromml::platform {

class SdlClock {
 public:
  std::uint32_t ticks() const;
  void sleep(std::uint32_t ms) const;
  // Calls inputArrived whenever an event arrives and every half millisecond of the last
  // ones, sleeping in between, until it answers true or the tick count reaches untilTick.
  void waitUntil(std::uint32_t untilTick, const std::function<bool()>& inputArrived) const;
};

}  // namespace tromml::platform
