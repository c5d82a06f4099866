// Pending mouse events in a bounded queue.
#include "platform/device/mouse_queue.h"

namespace tromml::platform {

// Zero becomes one: with zero, push would call pop_front on an empty deque, which is undefined.
MouseQueue::MouseQueue(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

void MouseQueue::push(const MouseEvent& event) {
  if (events_.size() >= capacity_) {
    events_.pop_front();
  }
  events_.push_back(event);
}

bool MouseQueue::take(MouseEvent& event) {
  if (events_.empty()) {
    // The caller's event keeps its old contents here.
    return false;
  }
  event = events_.front();
  events_.pop_front();
  return true;
}

}  // namespace tromml::platform
