// The program's spine on the headless device: start-up, the frame loop, Escape.
#include <gtest/gtest.h>

#include <string>

#include "app/frame.h"
#include "support/headless_game.h"

namespace tromml {
namespace {

using app::FrameOutcome;
using platform::HeadlessDevice;
using testing::HeadlessGame;

// Values expected from pixelAt(), that is, what was presented. The clearColour setting is compared
// with platform::kBlack and platform::kWhite instead.
constexpr platform::Pixel kWhitePixel = 0xFFFFFF;
constexpr platform::Pixel kBlackPixel = 0x000000;

// Each service is made to fail in turn, and runGame() must return kExitServiceFailed without
// presenting a frame, yet still shut the device down once.
TEST(StartUp, AFailingServiceStopsAtOnceAndEndsWithAnError) {
  struct Case {
    HeadlessDevice::Service failing;
    // Counts the init requests up to and including the failing one. Screen stays at 4, like Sound:
    // the four inits have gone through by then, and opening the screen adds no entry of its own.
    std::size_t servicesAsked;
    const char* name;
  };
  const Case cases[] = {
      {HeadlessDevice::Service::Video, 1, "sprite"},  {HeadlessDevice::Service::Keyboard, 2, "keyboard"},
      {HeadlessDevice::Service::Mouse, 3, "mouse"},   {HeadlessDevice::Service::Sound, 4, "sound"},
      {HeadlessDevice::Service::Screen, 4, "screen"},
  };
  for (const Case& c : cases) {
    // A fresh game for each case, so the init, shutdown and frame counts start again.
    HeadlessGame game;
    game.device.failService(c.failing);
    ::testing::internal::CaptureStderr();
    const int code = app::runGame(game.state, game.platform);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, app::kExitServiceFailed);
    EXPECT_EQ(game.device.initsAsked().size(), c.servicesAsked) << c.name;
    EXPECT_NE(err.find(c.name), std::string::npos) << err;
    // The first newline must also be the last character. Empty output would pass here, since both
    // sides become npos, so the name check above is what rules it out.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_FALSE(game.device.screenOpen());
    EXPECT_EQ(game.device.shutdownCalls(), 1);
    EXPECT_EQ(game.device.framesPresented(), 0);
  }
}

TEST(StartUp, SetsTheInitialStateAndOpensTheScreen) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  EXPECT_EQ(game.device.screenTitle(), "Tromml 1.0");
  EXPECT_EQ(game.device.screenWidth(), 1024);
  EXPECT_EQ(game.device.screenHeight(), 768);
  const GameState& s = game.state;
  EXPECT_EQ(s.screenState, app::kMainScreen);
  EXPECT_EQ(s.play.lives, 3);
  EXPECT_EQ(s.play.moveIntervalMs, 150);
  EXPECT_EQ(s.play.player.x, 96.0f);
  EXPECT_EQ(s.play.player.y, 224.0f);
  EXPECT_EQ(s.play.player.direction, game::Direction::Idle);
  EXPECT_EQ(s.play.startPauseMs, 0);
  EXPECT_EQ(s.shell.clearColour, 0);
  EXPECT_EQ(game.platform.frameRate(), 30);
}

// A frame is cleared with the colour the frame before it left in clearColour. Start-up leaves 0,
// hence one black frame before the menu's white takes effect.
TEST(FrameLoop, FirstFrameIsClearedBlackAndLaterMenuFramesWhite) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  game.frames(1);
  EXPECT_EQ(game.device.pixelAt(700, 700), kBlackPixel);
  game.frames(1);
  EXPECT_EQ(game.device.pixelAt(700, 700), kWhitePixel);
  EXPECT_EQ(game.device.framesPresented(), 2);
}

// A level is played on black: a game frame has the next frame cleared black, whatever
// screen that frame shows.
TEST(FrameLoop, AGameFrameHasTheNextFrameClearedBlack) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  // Two frames, because the first is still cleared black and would hide the change tested below.
  game.frames(2);
  ASSERT_EQ(game.device.pixelAt(700, 700), kWhitePixel);
  game.state.screenState = app::kGameScreen;
  game.frames(1);
  EXPECT_EQ(game.state.shell.clearColour, platform::kBlack);
  game.state.screenState = app::kMainScreen;
  game.frames(1);
  // This menu frame still shows the black left by the game frame, and itself sets white for the
  // one after it.
  EXPECT_EQ(game.device.pixelAt(700, 700), kBlackPixel);
  EXPECT_EQ(game.state.shell.clearColour, platform::kWhite);
}

// The dark pass of each line lies at x 10 and y 18 / 36, over everything else.
TEST(FrameLoop, TheHeadsUpDisplayDrawsTwoDarkLines) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  game.frames(2);
  // Counts pixels of exactly 0x050505 for x from 8 to 199. The bottom row is excluded, so 18 to 36
  // and 36 to 54 share no row.
  auto darkPixelsInRows = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 8; x < 200; ++x) {
        if (game.device.pixelAt(x, y) == 0x050505) ++dark;
      }
    }
    return dark;
  };
  EXPECT_GT(darkPixelsInRows(18, 36), 20);
  EXPECT_GT(darkPixelsInRows(36, 54), 20);
  EXPECT_EQ(darkPixelsInRows(60, 100), 0);
  EXPECT_EQ(game.state.shell.hudY, 0);
}

TEST(FrameLoop, TheHeadsUpDisplayTextsFollowTheState) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  // The same drawing for the same numbers, different drawing for other numbers.
  auto hudFrame = [&](int coins, int total, int lives) {
    game.state.play.player.coins = coins;
    game.state.levelData.level.totalCoins = total;
    game.state.play.lives = lives;
    game.frames(1);
    return game.device.presentedFrame();
  };
  // Must be on before hudFrame() is first called, as its result is the kept frame.
  game.device.keepPresentedFrames(true);
  game.frames(1);  // past the first frame, which is cleared black
  const auto first = hudFrame(0, 0, 3);
  // Equal frames for equal numbers show that nothing else changes the picture, so the differences
  // below come from the coins and the lives.
  EXPECT_EQ(hudFrame(0, 0, 3), first);
  EXPECT_NE(hudFrame(12, 0, 3), first);
  EXPECT_NE(hudFrame(0, 0, -1), first);
}

TEST(FrameLoop, MenuFramesSleepTenMillisecondsWhileIdle) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  const std::uint32_t before = game.device.ticks();
  game.frames(5);
  EXPECT_EQ(game.device.ticks() - before, 50u);
  // frameTick is taken before the frame's sleep: five frames begin at +0, +10, +20, +30 and +40,
  // while the clock ends at +50.
  EXPECT_EQ(game.state.clock.frameTick, static_cast<std::int32_t>(before + 40));
}

TEST(FrameLoop, ReleasingEscapeOnTheMenuQuitsWithoutAnError) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  game.frames(3);
  // The quit needs one frame that sees the key down and a later one that sees it up, so a frame
  // runs after each change.
  game.device.setKey(platform::key::Escape, true);
  EXPECT_EQ(game.frames(1), FrameOutcome::Continue);  // pressed: not yet
  game.device.setKey(platform::key::Escape, false);
  EXPECT_EQ(game.frames(1), FrameOutcome::Quit);
  EXPECT_FALSE(game.driver.running());
  EXPECT_EQ(game.device.shutdownCalls(), 1);
}

TEST(FrameLoop, AnEscapeHeldFromBeforeTheFirstLookIsNotARelease) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  game.device.setKeyboardLost(true);
  game.device.setKey(platform::key::Escape, true);
  game.frames(2);  // the keyboard is lost: nothing seen
  // Let go before the keyboard comes back, so the first look already finds the key up and there is
  // no press for a release to follow.
  game.device.setKey(platform::key::Escape, false);
  game.device.setKeyboardLost(false);
  EXPECT_EQ(game.frames(3), FrameOutcome::Continue);
}

TEST(FrameLoop, EscapeOnTheGameOverScreenReturnsToTheMenu) {
  HeadlessGame game;
  ASSERT_TRUE(game.driver.start());
  game.state.screenState = app::kGameScreen;
  game.state.play.playerDead = 1;
  game.state.play.lives = 0;
  game.state.play.levelsStarted = 1;
  // The position differs from the start cell at 96, 224, so the checks below can tell a reset from
  // a value left alone.
  game.state.play.player = game::PlayerState{320.0f, 64.0f, game::Direction::Idle, 4};
  game.state.play.levels.add();
  game.state.play.levels.add();
  game.state.levelData.levelObjects.add().kind = game::kCoin;
  game.state.levelData.level.totalCoins = 9;

  // Same key as on the menu, but here the outcome is ReturnToMenu and the driver keeps running.
  EXPECT_EQ(game.tap(platform::key::Escape), FrameOutcome::ReturnToMenu);
  EXPECT_TRUE(game.driver.running());
  const GameState& s = game.state;
  EXPECT_EQ(s.screenState, app::kMainScreen);
  EXPECT_EQ(s.play.playerDead, 0);
  EXPECT_EQ(s.play.levelsStarted, 0);
  EXPECT_EQ(s.play.lives, 3);
  EXPECT_EQ(s.play.player.coins, 0);
  EXPECT_EQ(s.play.player.x, 96.0f);
  EXPECT_EQ(s.play.player.y, 224.0f);
  EXPECT_EQ(s.levelData.levelObjects.count(), 0u);
  EXPECT_EQ(s.levelData.level.totalCoins, 9);  // the menu still shows the last level's total
  EXPECT_TRUE(game.state.play.levels.beforeFirst());
}

TEST(FrameLoop, RunsAcrossTheWrapOfTheTickCount) {
  // Starts 256 ms before the 32-bit count wraps. With 10 ms a frame, the frame at +250 is the last
  // before the wrap and the next begins at tick 4.
  HeadlessGame game(0xFFFFFF00u);
  ASSERT_TRUE(game.driver.start());
  game.frames(60);
  // The 60th frame begins 59 * 10 = 590 ms after the start. The unsigned sum wraps to 590 - 256 =
  // 334.
  EXPECT_EQ(game.state.clock.frameTick, static_cast<std::int32_t>(0xFFFFFF00u + 590u));
  EXPECT_EQ(game.device.framesPresented(), 60);
}

}  // namespace
}  // namespace tromml
