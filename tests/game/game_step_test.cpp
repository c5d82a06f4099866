// The game step on fixture pictures: paging at the screen edges, steering, the step
// rhythm, which picture stands for the player, and which objects are drawn.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/game_step.h"
#include "game/player_step.h"
#include "gameplay_fixture.h"

namespace tromml::game {
namespace {

using testing::GameplayFixture;
using testing::pixelOf;

// A frame with x from 32 to 992 inclusive stays on its screen. Beyond that range the player is put
// at the opposite edge and screenIndex moves by one. From screen 5, x 993 gives x 32 on screen 6,
// and x 31 gives x 992 on screen 4. How far past the edge x lies makes no difference: -64 lands on
// 992 just as 31 does.
TEST(Paging, TurnsThePageOnlyBeyondTheEdgesAndKeepsY) {
  struct Case {
    float x;
    float expectedX;
    std::int32_t expectedScreen;  // starting from screen 5
  };
  const Case cases[] = {
      {992.0f, 992.0f, 5}, {993.0f, 32.0f, 6}, {1024.0f, 32.0f, 6}, {32.0f, 32.0f, 5},
      {31.0f, 992.0f, 4},  {0.0f, 992.0f, 4},  {-64.0f, 992.0f, 4}, {512.0f, 512.0f, 5},
  };
  for (const Case& c : cases) {
    GameplayFixture game;
    game.play.screenIndex = 5;
    game.play.player.x = c.x;
    game.play.player.y = -3200.0f;  // far above the screen: y is never tested
    game.beginFrame(10);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.play.player.x, c.expectedX) << "from x " << c.x;
    EXPECT_EQ(game.play.screenIndex, c.expectedScreen) << "from x " << c.x;
    EXPECT_EQ(game.play.player.y, -3200.0f);
  }
}

// A step across an edge is drawn and tested once at the crossing position on the old
// screen; the next frame shows the neighbouring screen. Walking back returns.
TEST(Paging, AStepAcrossAnEdgeShowsTheCrossingPositionForOneFrame) {
  GameplayFixture game;
  // 992 is the last x that does not page, so this frame only steps: 992 + 32 = 1024, still on
  // screen 0. Paging comes before the step within a frame, so the overshoot is noticed one frame
  // later.
  game.play.player.x = 992.0f;
  game.play.player.direction = Direction::Right;
  game.beginFrame(150);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.x, 1024.0f);
  EXPECT_EQ(game.play.screenIndex, 0);
  game.beginFrame(150);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.screenIndex, 1);
  EXPECT_EQ(game.play.player.x, 64.0f);  // paged to 32, then stepped

  // The mirror case on screen 1: 32 is still inside the range, so the step takes x to 0 before any
  // paging. No key is held, so the direction set here stays in force.
  game.play.player.x = 32.0f;
  game.play.player.direction = Direction::Left;
  game.beginFrame(150);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.x, 0.0f);
  EXPECT_EQ(game.play.screenIndex, 1);
  game.present();
  // The left-walking picture is opaque from its column 0, so pixel x 0 shows it. The idle picture
  // would be transparent there. Row 230 lies six rows below the player's top at 224.
  EXPECT_EQ(game.device.pixelAt(0, 230), pixelOf(testing::kLtrommlColour)) << "drawn at the left edge";
  // 100 ms is short of the 150 ms interval, so this frame pages without stepping and x stays at
  // exactly 992. A due step would have taken it on to 960.
  game.beginFrame(100);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.screenIndex, 0);
  EXPECT_EQ(game.play.player.x, 992.0f);
}

// When several keys are held, the last one in the order W, S, A, D decides, so W with A gives Left
// and all four together give Right.
TEST(Steering, LaterKeysOfWSADOverrideEarlierOnes) {
  struct Case {
    std::initializer_list<int> held;
    Direction expected;
  };
  using platform::key::A, platform::key::D, platform::key::S, platform::key::W;
  const Case cases[] = {
      {{W}, Direction::Up},      {{S}, Direction::Down},     {{A}, Direction::Left},
      {{D}, Direction::Right},   {{A, D}, Direction::Right}, {{W, A}, Direction::Left},
      {{W, S}, Direction::Down}, {{S, A}, Direction::Left},  {{W, S, A, D}, Direction::Right},
      {{}, Direction{4711}},  // nothing held keeps whatever was there
  };
  for (const Case& c : cases) {
    GameplayFixture game;
    // A value that no key produces: if it survives, nothing wrote the direction, and in the other
    // rows the result must have come from the keys.
    game.play.player.direction = Direction{4711};
    // Keys must be set before beginFrame, which examines the keyboard for the frame.
    for (int key : c.held) game.device.setKey(key, true);
    game.beginFrame(10);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.play.player.direction, c.expected);
  }
}

TEST(Steering, KeysAreIgnoredDuringTheStartPauseAndTheDirectionGoesIdle) {
  GameplayFixture game;
  // Starting from Right with D held makes Idle meaningful: the pause has to overwrite the old
  // direction and ignore the key as well.
  game.play.player.direction = Direction::Right;
  game.play.levelStartTick = static_cast<std::int32_t>(game.device.ticks());
  game.device.setKey(platform::key::D, true);
  // The pause runs while the fresh tick count is at most 2500 ms after the level start:
  // frames at 0, 1250 and exactly 2500 ms (each pause frame sleeps 250 ms).
  for (const std::uint32_t ms : {0u, 1000u, 1000u}) {
    // Sleeping moves the device clock too. The first frame runs at 0 and ends at 250, the second
    // runs at 1250 and ends at 1500, the third runs at 2500 and ends at 2750.
    game.beginFrame(ms);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.play.player.direction, Direction::Idle);
  }
  EXPECT_EQ(game.device.totalSleptMs(), 750u);
  game.beginFrame(0);  // 2750 ms after the start
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.direction, Direction::Right);
  // The total is still three sleeps of 250 ms, so the first frame after the pause does not sleep.
  EXPECT_EQ(game.device.totalSleptMs(), 750u);
}

// Ticks since the last step when a frame starts, and whether that frame steps.
TEST(StepRhythm, OneStepPerDueFrameWhateverTheFrameLasted) {
  struct Case {
    std::uint32_t sinceLastStep;
    float expectedX;
  };
  // A step is due from exactly 150 ms on and moves x by 32, from 96 to 128. After 5000 ms there is
  // still just one step: missed intervals are not made up.
  const Case cases[] = {{0, 96.0f}, {149, 96.0f}, {150, 128.0f}, {151, 128.0f}, {5000, 128.0f}};
  for (const Case& c : cases) {
    GameplayFixture game;
    game.play.player.direction = Direction::Right;
    // Marking the last step at the current tick makes the coming advance equal to the time since
    // that step.
    game.play.lastMoveTick = static_cast<std::int32_t>(game.device.ticks());
    game.beginFrame(c.sinceLastStep);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.play.player.x, c.expectedX) << c.sinceLastStep << " ms";
    const bool stepped = c.expectedX != 96.0f;
    // A step sets the mark to the frame tick itself, not to the old mark plus 150. In the 0 ms row
    // the two are equal without a step, hence the extra condition.
    EXPECT_EQ(game.play.lastMoveTick == game.clock.frameTick, stepped || c.sinceLastStep == 0);
  }
}

TEST(StepRhythm, EveryDirectionStepsItsWayAndOthersStand) {
  struct Case {
    Direction direction;
    float x, y;
  };
  // From the fixture's start at (96, 224) each of the four directions changes one coordinate by
  // 32, with y growing downwards. Idle and the bare numbers leave both coordinates alone.
  const Case cases[] = {{Direction::Right, 128, 224}, {Direction::Left, 64, 224}, {Direction::Up, 96, 192},
                        {Direction::Down, 96, 256},   {Direction::Idle, 96, 224}, {Direction{0}, 96, 224},
                        {Direction{5}, 96, 224},      {Direction{11}, 96, 224}};
  for (const Case& c : cases) {
    GameplayFixture game;
    game.play.player.direction = c.direction;
    game.beginFrame(10);
    playerStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.play.player.x, c.x) << c.direction;
    EXPECT_EQ(game.play.player.y, c.y) << c.direction;
  }
}

// Standing still keeps the rhythm: a key read after standing moves the player at the
// next due step, never in the frame in which it was read.
TEST(StepRhythm, TheFirstStepAfterAKeyComesAtTheNextDueStep) {
  GameplayFixture game;
  game.play.lastMoveTick = static_cast<std::int32_t>(game.device.ticks());
  game.beginFrame(150);  // a due step while idle: the rhythm mark moves on
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.lastMoveTick, game.clock.frameTick);

  game.device.setKey(platform::key::D, true);
  // Only 40 ms after the idle step, the key already turns the player, but x must wait for the
  // rhythm.
  game.beginFrame(40);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.direction, Direction::Right);
  EXPECT_EQ(game.play.player.x, 96.0f);
  // The key is released before any step is due, so the later moves prove that the direction
  // outlives the key.
  game.device.setKey(platform::key::D, false);

  game.beginFrame(100);  // 140 ms after the idle step
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.x, 96.0f);
  // Due times count from the idle step, not from the key: 40 + 100 + 10 = 150 ms, so the move
  // comes 110 ms after the key was read.
  game.beginFrame(10);  // 150 ms
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.x, 128.0f);
  game.beginFrame(150);  // and on, with the key long released
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.x, 160.0f);
}

TEST(PlayerPicture, FollowsTheDirectionAtTheRoundedPosition) {
  struct Case {
    Direction direction;
    platform::Colour colour;
  };
  // Only Right and Left have pictures of their own; Up, Down and Idle share one.
  const Case cases[] = {{Direction::Right, testing::kRtrommlColour},
                        {Direction::Left, testing::kLtrommlColour},
                        {Direction::Up, testing::kStrommlColour},
                        {Direction::Down, testing::kStrommlColour},
                        {Direction::Idle, testing::kStrommlColour}};
  for (const Case& c : cases) {
    GameplayFixture game;
    game.play.player.direction = c.direction;
    game.play.lastMoveTick = static_cast<std::int32_t>(game.device.ticks());  // no step due
    // One fraction rounds down and the other up, so cutting off the fraction would draw the
    // picture at y 99 instead of 100.
    game.play.player.x = 300.4f;
    game.play.player.y = 99.6f;  // drawn at (300, 100)
    game.beginFrame(10);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    game.present();
    // Offset (16, 16) lies inside the opaque box of all three pictures, including the smaller
    // 8..23 box.
    EXPECT_EQ(game.device.pixelAt(300 + 16, 100 + 16), pixelOf(c.colour)) << c.direction;
    // The rows just below and just above the 32-row picture must be background. For the fully
    // opaque left and right pictures this pins y to exactly 100.
    EXPECT_EQ(game.device.pixelAt(300 + 16, 100 + 32), pixelOf(platform::kWhite));
    EXPECT_EQ(game.device.pixelAt(300 + 16, 100 - 1), pixelOf(platform::kWhite));
  }
}

// Halves round away from zero on both sides. Values too large for 32 bits stop at the nearest
// limit, since converting such a float directly to an integer is undefined.
TEST(PlayerPicture, RoundsToTheNearestPixelAndStaysInRange) {
  EXPECT_EQ(roundToPixel(99.5f), 100);
  EXPECT_EQ(roundToPixel(-99.5f), -100);
  EXPECT_EQ(roundToPixel(99.4f), 99);
  EXPECT_EQ(roundToPixel(3.0e12f), 2147483647);
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus sign is applied.
  EXPECT_EQ(roundToPixel(-3.0e12f), -2147483647 - 1);
}

TEST(LevelDrawing, DrawsTheCurrentScreensKindsInFileOrder) {
  GameplayFixture game;
  game.setObjects({
      GameplayFixture::object(kGrass, 500, 500),  // covered by the next one
      GameplayFixture::object(kGrassRight, 500, 500),
      GameplayFixture::object(kGround, 600, 500),
      GameplayFixture::object(kCoin, 700, 500),
      GameplayFixture::object(kGrass, 800, 500, 1),  // on the next screen
      GameplayFixture::object(15, 800, 600),         // kinds outside 11..14 are never drawn
      GameplayFixture::object(0, 900, 600),
      GameplayFixture::object(kGrass, 900, 500, -1),
  });
  game.play.player.x = 96.0f;
  game.beginFrame(10);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  game.present();
  // Both grass pictures cover this pixel, and the one listed later wins.
  EXPECT_EQ(game.device.pixelAt(510, 510), pixelOf(testing::kGrassRightColour));
  EXPECT_EQ(game.device.pixelAt(605, 510), pixelOf(testing::kGroundColour));
  // Column 25 of the ground picture is in its transparent half, whereas 605 above is column 5, in
  // the opaque half.
  EXPECT_EQ(game.device.pixelAt(625, 510), pixelOf(platform::kWhite)) << "ground's keyed half";
  // The coin is opaque only in columns 28..31, so the sample is taken at column 30.
  EXPECT_EQ(game.device.pixelAt(730, 510), pixelOf(testing::kCoinColour));
  EXPECT_EQ(game.device.pixelAt(810, 510), pixelOf(platform::kWhite));
  EXPECT_EQ(game.device.pixelAt(810, 610), pixelOf(platform::kWhite));
  EXPECT_EQ(game.device.pixelAt(910, 610), pixelOf(platform::kWhite));
  EXPECT_EQ(game.device.pixelAt(910, 510), pixelOf(platform::kWhite));

  // The player's x of 96 is away from both edges, so the frame keeps the screen chosen here
  // instead of paging.
  game.play.screenIndex = 1;
  game.beginFrame(10);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  game.present();
  EXPECT_EQ(game.device.pixelAt(810, 510), pixelOf(testing::kGrassColour));
  EXPECT_EQ(game.device.pixelAt(510, 510), pixelOf(platform::kWhite));
}

TEST(LevelDrawing, ThePlayerIsDrawnOverTheObjects) {
  GameplayFixture game;
  game.setObjects({GameplayFixture::object(kGrass, 96, 224)});
  game.beginFrame(10);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  game.present();
  // The idle picture is opaque only in its middle: offset 16 shows the player on top, and offset 2
  // shows the grass through the transparent border.
  EXPECT_EQ(game.device.pixelAt(96 + 16, 224 + 16), pixelOf(testing::kStrommlColour));
  EXPECT_EQ(game.device.pixelAt(96 + 2, 224 + 2), pixelOf(testing::kGrassColour));
}

}  // namespace
}  // namespace tromml::game
