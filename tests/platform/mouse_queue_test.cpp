// The bounded queue of pending mouse events.
#include "platform/device/mouse_queue.h"

#include <gtest/gtest.h>

namespace tromml::platform {
namespace {

// Pushes numbered motions into the queue and takes them out again, so that the distance of each
// event shows which ones were kept and in what order.
MouseEvent motion(int dx) { return MouseEvent{MouseEvent::Kind::Motion, dx, 0, 0}; }

TEST(MouseQueue, GivesEventsOldestFirstThenNothing) {
  MouseQueue queue;
  queue.push(motion(5));
  queue.push(MouseEvent{MouseEvent::Kind::ButtonDown, 0, 0, 1});
  MouseEvent event;
  ASSERT_TRUE(queue.take(event));
  EXPECT_EQ(event.kind, MouseEvent::Kind::Motion);
  EXPECT_EQ(event.dx, 5);
  ASSERT_TRUE(queue.take(event));
  EXPECT_EQ(event.kind, MouseEvent::Kind::ButtonDown);
  EXPECT_EQ(event.button, 1);
  EXPECT_FALSE(queue.take(event));
  EXPECT_EQ(event.button, 1) << "a failed take leaves the event alone";
}

// With room for 3, pushing 4 and 5 drops 1 and 2, leaving 3, 4, 5 in order.
TEST(MouseQueue, FullQueueDropsTheOldest) {
  MouseQueue queue(3);
  for (int dx = 1; dx <= 5; ++dx) {
    queue.push(motion(dx));
  }
  EXPECT_EQ(queue.size(), 3u);
  MouseEvent event;
  for (int dx = 3; dx <= 5; ++dx) {
    ASSERT_TRUE(queue.take(event));
    EXPECT_EQ(event.dx, dx);
  }
  EXPECT_FALSE(queue.take(event));
}

TEST(MouseQueue, DefaultCapacityHoldsOneThousandTwentyFour) {
  MouseQueue queue;
  for (int dx = 0; dx < 2000; ++dx) {
    queue.push(motion(dx));
  }
  EXPECT_EQ(queue.size(), 1024u);
  MouseEvent event;
  ASSERT_TRUE(queue.take(event));
  // Of 2000 events the first 976 were dropped, and since counting starts at 0, the oldest one left
  // is number 976.
  EXPECT_EQ(event.dx, 2000 - 1024);
}

}  // namespace
}  // namespace tromml::platform
