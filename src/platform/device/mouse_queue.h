// Pending mouse events, oldest first, held between the moments the system reports them and
// the moments the game takes them. The queue is bounded: when the game does not take events
// for a long time (say, during a pause), the oldest are dropped so memory stays small.
//
// Used by both devices: the SDL device fills it from the system's event queue, the headless
// device from the test script.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/device/device.h"

namespace tromml::platform {

class MouseQueue {
 public:
  static constexpr std::size_t kDefaultCapacity = 1024;

  explicit MouseQueue(std::size_t capacity = kDefaultCapacity);

  // Adds an event; drops the oldest one when the queue is full.
  void push(const MouseEvent& event);
  // Takes the oldest event; false when none is pending.
  bool take(MouseEvent& event);
  void clear() { events_.clear(); }
  std::size_t size() const { return events_.size(); }

 private:
  std::size_t capacity_ = kDefaultCapacity;
  std::deque<MouseEvent> events_;
};

}  // namespace tromml::platform
