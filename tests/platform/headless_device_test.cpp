// The headless device: virtual clock, scripted input, and the records tests read.
#include "platform/device/headless_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tromml::platform {
namespace {

using Service = HeadlessDevice::Service;

TEST(HeadlessClock, MovesOnlyWhenSleptOrAdvanced) {
  HeadlessDevice device;
  // The second read shows that asking for the time does not move the clock.
  EXPECT_EQ(device.ticks(), 5'000'000u);
  EXPECT_EQ(device.ticks(), 5'000'000u);
  device.sleep(10);
  device.sleep(250);
  device.advance(40);
  // 10 + 250 + 40 makes 300. The advance moves the clock without counting as a sleep, so the sleep
  // records below hold two calls and 260 ms.
  EXPECT_EQ(device.ticks(), 5'000'300u);
  EXPECT_EQ(device.sleepCalls(), 2);
  EXPECT_EQ(device.totalSleptMs(), 260u);
}

TEST(HeadlessClock, WrapsAtTwoToThe32) {
  HeadlessDevice device(0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the low 32 bits, 0x10, remain.
  device.sleep(0x20);
  EXPECT_EQ(device.ticks(), 0x10u);
  // Adding 2^32 - 1 is the same as going back by one, so 0x10 becomes 0x0F.
  device.advance(0xFFFFFFFFu);
  EXPECT_EQ(device.ticks(), 0x0Fu);
}

TEST(HeadlessServices, FailOnlyWhereAskedAndRecordTheOrder) {
  HeadlessDevice device;
  device.failService(Service::Mouse);
  EXPECT_TRUE(device.initVideo());
  EXPECT_TRUE(device.initKeyboard());
  EXPECT_FALSE(device.initMouse());
  EXPECT_FALSE(device.lastError().empty());
  EXPECT_TRUE(device.initSound());
  // The failed mouse is in the list too: it records what was asked for, in order, not what
  // succeeded.
  EXPECT_EQ(device.initsAsked(),
            (std::vector<Service>{Service::Video, Service::Keyboard, Service::Mouse, Service::Sound}));
}

TEST(HeadlessServices, AFailedScreenLeavesEveryServiceUp) {
  HeadlessDevice device;
  device.failService(Service::Screen);
  EXPECT_TRUE(device.initVideo());
  EXPECT_TRUE(device.initKeyboard());
  EXPECT_TRUE(device.initMouse());
  EXPECT_TRUE(device.initSound());
  // The screen has no init call of its own, so its scripted failure first shows here, after all
  // four services came up.
  EXPECT_FALSE(device.openScreen(1024, 768, "Tromml 1.0"));
  EXPECT_EQ(device.lastError(), "screen fails as the test asked");
  EXPECT_FALSE(device.screenOpen());
}

TEST(HeadlessServices, FailedVideoOpensNoScreenAndFailedSoundMakesNoSounds) {
  HeadlessDevice device;
  device.failService(Service::Video);
  device.failService(Service::Sound);
  EXPECT_FALSE(device.initVideo());
  EXPECT_FALSE(device.openScreen(1024, 768, "Tromml 1.0"));
  EXPECT_FALSE(device.screenOpen());
  // With no screen open the frame has a null pixel pointer, which code that draws has to check
  // before writing.
  EXPECT_EQ(device.backBuffer().pixels, nullptr);
  const std::uint8_t wave[] = {1, 2, 3};
  // The refused sound leaves nothing behind under handle 1, so playing it is not recorded either.
  EXPECT_FALSE(device.createSound(SoundHandle{1}, wave));
  device.playSound(SoundHandle{1});
  EXPECT_TRUE(device.soundsPlayed().empty());
}

TEST(HeadlessKeyboard, SnapshotIsTheScriptedKeys) {
  HeadlessDevice device;
  device.setKey(17, true);
  device.setKey(1, true);
  device.setKey(1, false);
  // Valid key codes are 0 to 255; -1 and 256 are the nearest values outside on either side.
  device.setKey(-1, true);   // ignored
  device.setKey(256, true);  // ignored
  bool down[256];
  // Starting with every key down catches a read that only sets pressed keys and forgets to clear
  // the others.
  std::fill(std::begin(down), std::end(down), true);
  ASSERT_TRUE(device.readKeyboard(down));
  // Key 1 was pressed and released before the read, so only 17 may show. The snapshot is the state
  // at the time of reading, not a history.
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(down[code], code == 17) << code;
  }
  device.releaseAllKeys();
  ASSERT_TRUE(device.readKeyboard(down));
  EXPECT_FALSE(down[17]);
}

TEST(HeadlessKeyboard, LostKeyboardFailsAndLeavesTheSnapshotAlone) {
  HeadlessDevice device;
  device.setKey(30, true);
  device.setKeyboardLost(true);
  bool down[256] = {};
  // Key 5 is never scripted. It marks the caller's array: it must survive the failed read and be
  // cleared by the successful one.
  down[5] = true;
  EXPECT_FALSE(device.readKeyboard(down));
  EXPECT_TRUE(down[5]);
  EXPECT_FALSE(down[30]);
  device.setKeyboardLost(false);
  ASSERT_TRUE(device.readKeyboard(down));
  EXPECT_FALSE(down[5]);
  EXPECT_TRUE(down[30]);
}

TEST(HeadlessMouse, EventsComeOutInScriptOrder) {
  HeadlessDevice device;
  EXPECT_TRUE(device.mouseActive());
  device.pushMouseMotion(12, -7);
  device.pushMouseButton(1, true);
  device.pushMouseButton(1, false);
  MouseEvent event;
  ASSERT_TRUE(device.takeMouseEvent(event));
  EXPECT_EQ(event.kind, MouseEvent::Kind::Motion);
  EXPECT_EQ(event.dx, 12);
  EXPECT_EQ(event.dy, -7);
  ASSERT_TRUE(device.takeMouseEvent(event));
  EXPECT_EQ(event.kind, MouseEvent::Kind::ButtonDown);
  EXPECT_EQ(event.button, 1);
  ASSERT_TRUE(device.takeMouseEvent(event));
  EXPECT_EQ(event.kind, MouseEvent::Kind::ButtonUp);
  // An empty queue answers false, which is how a polling loop knows when to stop.
  EXPECT_FALSE(device.takeMouseEvent(event));
  device.setMouseActive(false);
  EXPECT_FALSE(device.mouseActive());
}

class HeadlessScreen : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one starts with a freshly opened screen and
  // no frame presented.
  void SetUp() override { ASSERT_TRUE(device.openScreen(1024, 768, "Tromml 1.0")); }

  // Composes a frame filled with one colour and presents it.
  void presentFilled(Pixel colour) {
    const FrameBuffer frame = device.backBuffer();
    for (int y = 0; y < frame.height; ++y) {
      // Rows are pitch pixels apart and pitch may exceed width, so each row is filled separately
      // and any padding is left alone.
      std::fill_n(frame.pixels + y * frame.pitch, frame.width, colour);
    }
    device.present();
  }

  HeadlessDevice device;
};

TEST_F(HeadlessScreen, RecordsTheOpenedScreen) {
  EXPECT_TRUE(device.screenOpen());
  EXPECT_EQ(device.screenTitle(), "Tromml 1.0");
  EXPECT_EQ(device.screenWidth(), 1024);
  EXPECT_EQ(device.screenHeight(), 768);
  const FrameBuffer frame = device.backBuffer();
  ASSERT_NE(frame.pixels, nullptr);
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 768);
  EXPECT_GE(frame.pitch, 1024);
}

TEST(HeadlessScreenSize, BadSizesAreRefused) {
  HeadlessDevice other;
  // The last size asks for 2^40 pixels, a count that would overflow a 32-bit product.
  const std::pair<int, int> sizes[] = {{0, 768}, {1024, -1}, {1 << 20, 1 << 20}};
  for (const auto& [width, height] : sizes) {
    EXPECT_FALSE(other.openScreen(width, height, "x")) << width << "x" << height;
  }
  EXPECT_FALSE(other.screenOpen());
}

TEST_F(HeadlessScreen, PresentedFrameIsReadableUntilTheNextCompositionStarts) {
  EXPECT_EQ(device.pixelAt(0, 0), HeadlessDevice::kNoPixel) << "nothing presented yet";
  FrameBuffer frame = device.backBuffer();
  frame.pixels[5 * frame.pitch + 7] = 0x00FF8000u;
  // The bottom right corner, the last valid pixel. Together with (7, 5) it would expose swapped
  // coordinates.
  frame.pixels[767 * frame.pitch + 1023] = 0x00123456u;
  device.present();
  EXPECT_EQ(device.framesPresented(), 1);
  EXPECT_EQ(device.pixelAt(7, 5), 0x00FF8000u);
  EXPECT_EQ(device.pixelAt(1023, 767), 0x00123456u);
  // A pixel inside the frame that nobody wrote reads 0, which differs from kNoPixel, the answer
  // for no frame or a point outside.
  EXPECT_EQ(device.pixelAt(0, 0), 0u);
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {1024, 0}, {0, 768}};
  for (const auto& [x, y] : outside) {
    EXPECT_EQ(device.pixelAt(x, y), HeadlessDevice::kNoPixel) << x << "," << y;
  }
  // The copy is packed without row padding: pixel (7, 5) is at 5 * 1024 + 7, whatever pitch the
  // back buffer has.
  const std::vector<Pixel> copy = device.presentedFrame();
  ASSERT_EQ(copy.size(), 1024u * 768u);
  EXPECT_EQ(copy[5 * 1024 + 7], 0x00FF8000u);

  // The next composition starts on what the last one left, and the presented frame is gone.
  frame = device.backBuffer();
  EXPECT_EQ(frame.pixels[5 * frame.pitch + 7], 0x00FF8000u);
  EXPECT_EQ(device.pixelAt(7, 5), HeadlessDevice::kNoPixel);
  EXPECT_TRUE(device.presentedFrame().empty());
}

TEST_F(HeadlessScreen, KeptFramesStayReadableWhileTheNextIsComposed) {
  device.keepPresentedFrames(true);
  presentFilled(0x00AA0000u);
  // Asking for the back buffer starts the next composition, which would drop the presented frame
  // if keeping were off.
  const FrameBuffer frame = device.backBuffer();
  frame.pixels[0] = 0x000000BBu;
  EXPECT_EQ(device.pixelAt(0, 0), 0x00AA0000u);
  device.present();
  EXPECT_EQ(device.pixelAt(0, 0), 0x000000BBu);
  // Only pixel (0, 0) was redrawn. Its neighbour still has the first colour because a composition
  // starts on the contents of the previous one.
  EXPECT_EQ(device.pixelAt(1, 0), 0x00AA0000u);
  EXPECT_EQ(device.framesPresented(), 2);
}

TEST_F(HeadlessScreen, LostScreenPresentsNothing) {
  presentFilled(0x00010203u);
  device.setScreenLost(true);
  presentFilled(0x00FFFFFFu);
  // The present made while the screen was lost counts as a call but not as a presented frame.
  EXPECT_EQ(device.presentCalls(), 2);
  EXPECT_EQ(device.framesPresented(), 1);
  device.setScreenLost(false);
  presentFilled(0x00FFFFFFu);
  EXPECT_EQ(device.framesPresented(), 2);
  EXPECT_EQ(device.pixelAt(100, 100), 0x00FFFFFFu);
}

TEST(HeadlessSounds, RecordsCreatedPlayedAndFreedSoundsWithTheirTicks) {
  HeadlessDevice device(1000);
  const std::uint8_t wave[] = {'R', 'I', 'F', 'F'};
  ASSERT_TRUE(device.createSound(SoundHandle{3}, wave));
  ASSERT_TRUE(device.createSound(SoundHandle{4}, wave));
  // Both refusals, for the none handle and for empty data, leave no record, so soundsCreated()
  // holds two entries below.
  EXPECT_FALSE(device.createSound(SoundHandle::kNone, wave));
  EXPECT_FALSE(device.createSound(SoundHandle{5}, std::span<const std::uint8_t>()));
  device.playSound(SoundHandle{3});
  device.advance(150);
  device.playSound(SoundHandle{4});
  device.playSound(SoundHandle{3});
  device.playSound(SoundHandle{99});  // never created
  device.freeSound(SoundHandle{3});
  device.freeSound(SoundHandle{3});  // already gone
  device.playSound(SoundHandle{3});  // freed
  ASSERT_EQ(device.soundsCreated().size(), 2u);
  EXPECT_EQ(device.soundsCreated()[1].handle, SoundHandle{4});
  EXPECT_EQ(device.soundsCreated()[1].bytes, 4u);
  // Five plays were asked for, three are recorded: handle 99 was never created and handle 3 was
  // freed before the last one. The ticks are those of the virtual clock at each call, 1000 and
  // then 1000 + 150.
  ASSERT_EQ(device.soundsPlayed().size(), 3u);
  EXPECT_EQ(device.soundsPlayed()[0].handle, SoundHandle{3});
  EXPECT_EQ(device.soundsPlayed()[0].tick, 1000u);
  EXPECT_EQ(device.soundsPlayed()[1].handle, SoundHandle{4});
  EXPECT_EQ(device.soundsPlayed()[1].tick, 1150u);
  EXPECT_EQ(device.soundsPlayed()[2].handle, SoundHandle{3});
  // Freeing the same handle again adds no second entry.
  EXPECT_EQ(device.soundsFreed(), std::vector<SoundHandle>{SoundHandle{3}});
}

TEST(HeadlessRecords, MessageBoxesAndShutdown) {
  HeadlessDevice device;
  device.messageBox("INTERNAL ERROR: ressource_handling", "Cannot load ressources from file : x",
                    MessageIcon::Information);
  device.messageBox("Internal error : ressource_handling", "2 RESSOURCEN konnten nicht geladen werden !",
                    MessageIcon::None);
  ASSERT_EQ(device.messageBoxes().size(), 2u);
  EXPECT_EQ(device.messageBoxes()[0].title, "INTERNAL ERROR: ressource_handling");
  EXPECT_EQ(device.messageBoxes()[0].text, "Cannot load ressources from file : x");
  EXPECT_EQ(device.messageBoxes()[0].icon, MessageIcon::Information);
  EXPECT_EQ(device.messageBoxes()[1].icon, MessageIcon::None);
  EXPECT_EQ(device.shutdownCalls(), 0);
  device.shutdown();
  EXPECT_EQ(device.shutdownCalls(), 1);
}

}  // namespace
}  // namespace tromml::platform

namespace tromml::platform {
namespace {

TEST(HeadlessShowAgain, OnlyAnUntouchedPresentedFrameIsShownAgain) {
  HeadlessDevice device;
  ASSERT_TRUE(device.openScreen(4, 2, "t"));
  EXPECT_FALSE(device.showAgain()) << "nothing presented yet";
  // Index 3 is x = 3 in row 0, which needs no pitch to find.
  device.backBuffer().pixels[3] = 0x00ABCDEFu;
  device.present();
  EXPECT_TRUE(device.showAgain());
  EXPECT_EQ(device.pixelAt(3, 0), 0x00ABCDEFu);
  EXPECT_EQ(device.framesShownAgain(), 1);
  // A frame shown again counts as presented too: one present() and one successful showAgain() make
  // two.
  EXPECT_EQ(device.framesPresented(), 2);
  device.setScreenLost(true);
  EXPECT_FALSE(device.showAgain()) << "lost";
  device.setScreenLost(false);
  // Merely asking for the back buffer counts as drawing; no pixel has to be written for the frame
  // to be refused afterwards.
  device.backBuffer();
  EXPECT_FALSE(device.showAgain()) << "drawn into since";
  // The three refused showAgain() calls are not counted here.
  EXPECT_EQ(device.presentCalls(), 2);
}

TEST(HeadlessWaitForInput, TheClockMovesToTheTickWaitedForOnlyWhenAsked) {
  const struct Case {
    bool passTime;
    std::uint32_t until;
    std::uint32_t clockAfter;
  } cases[] = {
      {false, 1150, 1000},
      {true, 1150, 1150},
      {true, 1000, 1000},
      {true, 990, 1000},
      // Across the wrap of the clock: 0xFFFFFFF0 + 0x20 is ahead.
      {true, 0x10, 0x10},
  };
  for (const Case& c : cases) {
    // Only the wrap case waits for 0x10, so that value selects the start just below the wrap; the
    // other cases start at 1000.
    HeadlessDevice device(c.until == 0x10 ? 0xFFFFFFF0u : 1000u);
    device.setWaitsPassTime(c.passTime);
    device.waitForInput(c.until);
    // A target in the past, 990 against 1000, must not turn the clock back. Across the wrap 0x10
    // is smaller than 0xFFFFFFF0 yet 0x20 ticks ahead, so a plain comparison of the two numbers
    // would take it for the past.
    EXPECT_EQ(device.ticks(), c.clockAfter) << c.passTime << " " << c.until;
    EXPECT_EQ(device.waitCalls(), 1);
    EXPECT_EQ(device.lastWaitUntil(), c.until);
  }
}

}  // namespace
}  // namespace tromml::platform
