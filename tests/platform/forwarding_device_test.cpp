// Wrapping devices keep time whole: the clock a wrapper reads the time from is the clock it
// sleeps and waits for input on, be it the inner device's, one of its own, or a recording's.
#include "platform/device/forwarding_device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/device/headless_device.h"
#include "platform/device/recording_device.h"
#include "platform/device/replay_device.h"
#include "support/file_contents.h"

namespace tromml::platform {
namespace {

// A clock weeks ahead of the inner device's that notes its sleeps and waits.
class NotingClock final : public Clock {
 public:
  std::uint32_t ticks() override { return now; }
  void sleep(std::uint32_t ms) override {
    now += ms;
    ++sleeps;
  }
  void waitForInput(std::uint32_t untilTick) override { waits.push_back(untilTick); }

  std::uint32_t now = 2'000'000'000;
  int sleeps = 0;
  std::vector<std::uint32_t> waits;
};

TEST(ForwardingDevice, WithoutAClockOfItsOwnTheInnerDeviceKeepsAllTime) {
  HeadlessDevice inner(1000);
  inner.setWaitsPassTime(true);
  ForwardingDevice device(inner);
  device.sleep(5);
  EXPECT_EQ(device.ticks(), 1005u);
  device.waitForInput(1100);
  EXPECT_EQ(inner.waitCalls(), 1);
  EXPECT_EQ(device.ticks(), 1100u) << "the inner clock passed the wait";
}

// The fault this guards against: a wrapper with its own tick count that handed waits to
// the inner device, which then waited for its own clock to reach a tick of the other one.
TEST(ForwardingDevice, AClockOfItsOwnAnswersTheTimeTheSleepsAndTheWaits) {
  HeadlessDevice inner(1000);
  NotingClock clock;
  ForwardingDevice device(inner, clock);
  device.sleep(5);
  device.waitForInput(device.ticks() + 150);
  EXPECT_EQ(device.ticks(), 2'000'000'005u);
  EXPECT_EQ(clock.sleeps, 1);
  EXPECT_EQ(clock.waits, std::vector<std::uint32_t>{2'000'000'155u});
  EXPECT_EQ(inner.ticks(), 1000u);
  EXPECT_EQ(inner.sleepCalls(), 0);
  EXPECT_EQ(inner.waitCalls(), 0);
}

TEST(ForwardingDevice, ARecordingWaitsOnTheClockItRecordsAndAReplayWaitsForNothing) {
  const std::string path = ::testing::TempDir() + "forwarding_device_test.rec";
  HeadlessDevice live(1000);
  live.setWaitsPassTime(true);
  {
    RecordingDevice recorder(live, path);
    ASSERT_TRUE(recorder.ok()) << recorder.error();
    EXPECT_EQ(recorder.ticks(), 1000u);
    recorder.waitForInput(1150);
    EXPECT_EQ(live.lastWaitUntil(), 1150u);
    EXPECT_EQ(recorder.ticks(), 1150u) << "the wait passed the recorded clock";
    ASSERT_TRUE(recorder.finish()) << recorder.error();
  }
  const std::vector<std::uint8_t> bytes = tromml::testing::contentBytes(path);
  std::remove(path.c_str());

  HeadlessDevice quiet(77);
  quiet.setWaitsPassTime(true);
  ReplayDevice replay(quiet, bytes);
  EXPECT_EQ(replay.ticks(), 1000u);
  replay.waitForInput(1150);
  EXPECT_EQ(quiet.waitCalls(), 0) << "no tick of the recording is one of the inner clock";
  replay.sleep(20);
  EXPECT_EQ(quiet.totalSleptMs(), 20u) << "sleeps keep the game's pace on the inner device";
  EXPECT_EQ(replay.ticks(), 1150u);
  EXPECT_TRUE(replay.finished());
}

}  // namespace
}  // namespace tromml::platform
