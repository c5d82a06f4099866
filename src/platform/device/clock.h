// The time a device keeps: the tick count the game reads, its sleeps, and its waits for
// input until a tick. The three belong together: a wait for a tick of one clock, made on
// another clock, ends at once or far too late. So a device that keeps time its own way
// provides a whole Clock (see ForwardingDevice), never a tick count alone.
#pragma once

#include <cstdint>

namespace tromml::platform {

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds since the clock started (for the real one, the system), wrapping at 2^32.
  virtual std::uint32_t ticks() = 0;
  virtual void sleep(std::uint32_t ms) = 0;
  // Waits until ticks() reaches untilTick or input arrives (a key, the mouse, a window
  // message), whichever comes first; returns at once when untilTick is reached or input has
  // arrived since the last readKeyboard().
  virtual void waitForInput(std::uint32_t untilTick) = 0;
};

}  // namespace tromml::platform
