// Touching on fixture pictures. The player stands at (96, 224); its shape ("stromml") is
// opaque at x 104..119. At the player's own position the ground tile's shape (left half)
// overlaps it and the coin's strip (x 124..127) does not; at x 76 only the coin's strip
// (x 104..107) overlaps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/collision.h"
#include "game/game_step.h"
#include "gameplay_fixture.h"

namespace tromml::game {
namespace {

using testing::GameplayFixture;
using testing::pixelOf;

// Puts the object at the player's own height, y 224, so that x alone decides whether the shapes
// overlap.
LevelObject at(std::int32_t kind, std::int32_t x, std::int32_t screen = 0) {
  return GameplayFixture::object(kind, x, 224, screen);
}

TEST(TouchTest, TheFirstTouchedGroundOrCoinInFileOrderDecides) {
  // One level and the touch tests run on it in turn. A collected coin leaves the list, so a later
  // result depends on the earlier ones.
  struct Case {
    const char* name;
    std::vector<LevelObject> objects;
    std::vector<std::int32_t> results;  // of successive touch tests
    std::vector<std::int32_t> kindsLeft;
  };
  // Each ground tile or coin is tried with both shapes, and its kind only decides the result: a
  // coin at 96 is hit through the ground shape, a ground tile at 76 through the coin's strip. The
  // last case stays just outside: ground at 120 begins one pixel past the player's 119, and a coin
  // at 64 has its strip at 92..95, short of 104.
  const Case cases[] = {
      {"ground", {at(kGround, 96)}, {kTouchedGround, kTouchedGround}, {kGround}},
      {"coin by the coin's shape", {at(kCoin, 76)}, {kCollectedCoin, kTouchedNothing}, {}},
      {"coin only where the ground tile's shape is opaque", {at(kCoin, 96)}, {kCollectedCoin, kTouchedNothing}, {}},
      {"ground tile whose coin shape alone would touch", {at(kGround, 76)}, {kTouchedGround}, {kGround}},
      {"coin before ground", {at(kCoin, 96), at(kGround, 96)}, {kCollectedCoin, kTouchedGround}, {kGround}},
      {"ground before coin", {at(kGround, 96), at(kCoin, 96)}, {kTouchedGround, kTouchedGround}, {kGround, kCoin}},
      {"two coins, one per test",
       {at(kCoin, 96), at(kCoin, 76)},
       {kCollectedCoin, kCollectedCoin, kTouchedNothing},
       {}},
      {"grass and other kinds pass",
       {at(kGrass, 96), at(kGrassRight, 96), at(15, 96), at(kCoin, 76)},
       {kCollectedCoin, kTouchedNothing},
       {kGrass, kGrassRight, 15}},
      {"objects on other screens", {at(kGround, 96, 1), at(kCoin, 96, -1)}, {kTouchedNothing}, {kGround, kCoin}},
      {"out of reach", {at(kGround, 96 + 24), at(kCoin, 96 - 32)}, {kTouchedNothing}, {kGround, kCoin}},
  };
  for (const Case& c : cases) {
    GameplayFixture game;
    game.setObjects(c.objects);
    std::int32_t collected = 0;
    for (const std::int32_t expected : c.results) {
      EXPECT_EQ(touchTest(game.play, game.levelData, game.registry, game.clock, game.platform), expected) << c.name;
      // Counted from the expected results, so coins and "eat" sounds are checked against the table
      // and not against each other.
      collected += expected == kCollectedCoin ? 1 : 0;
    }
    EXPECT_EQ(game.play.player.coins, collected) << c.name;
    EXPECT_EQ(game.timesPlayed(game.eat), static_cast<std::size_t>(collected)) << c.name;
    std::vector<std::int32_t> kindsLeft;
    for (const LevelObject& object : game.levelData.levelObjects) kindsLeft.push_back(object.kind);
    // Compares order as well: removing a coin must leave the rest in file order.
    EXPECT_EQ(kindsLeft, c.kindsLeft) << c.name;
  }
}

TEST(TouchTest, MissingPicturesMakeTheirTestsMiss) {
  struct Case {
    const char* missing;
    std::vector<LevelObject> objects;
    std::int32_t expected;
  };
  // Without "stromml" nothing can touch. Without "boden1" only the coin's strip is left, so
  // objects at 96 are missed and a coin at 76 is still collected; without "coin" it is the other
  // way round. A missing "eat" sound doesn't stop the collecting.
  const Case cases[] = {
      {"stromml", {at(kGround, 96), at(kCoin, 76)}, kTouchedNothing},
      {"boden1", {at(kGround, 96), at(kCoin, 96)}, kTouchedNothing},
      {"boden1", {at(kGround, 96), at(kCoin, 76)}, kCollectedCoin},
      {"coin", {at(kCoin, 76), at(kGround, 76)}, kTouchedNothing},
      {"coin", {at(kCoin, 96), at(kGround, 96)}, kCollectedCoin},
      {"eat", {at(kCoin, 96)}, kCollectedCoin},
  };
  for (const Case& c : cases) {
    GameplayFixture game;
    game.forget(c.missing);
    game.setObjects(c.objects);
    EXPECT_EQ(touchTest(game.play, game.levelData, game.registry, game.clock, game.platform), c.expected)
        << "without " << c.missing;
  }
}

TEST(CollisionStep, GroundMarksThePlayerDeadAndACoinDoesNot) {
  GameplayFixture game;
  // Both objects overlap the player, but the coin is first in the list, so the first step takes
  // the coin and leaves the player alive; the second reaches the ground.
  game.setObjects({at(kCoin, 76), at(kGround, 96)});
  collisionStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.playerDead, 0);
  EXPECT_EQ(game.play.player.coins, 1);
  collisionStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.playerDead, 1);
  // The ground tile is still there, and touching it again leaves the mark at 1.
  collisionStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.playerDead, 1);
}

// Walking left shows "ltromml", whose shape would reach the ground tile at x 120; the
// test still uses the shape of "stromml", which does not.
TEST(CollisionStep, UsesTheShapeOfStrommlWhateverWasDrawn) {
  for (const Direction direction : {Direction::Left, Direction::Right}) {
    GameplayFixture game;
    // The tile's shape starts at x 120 and that of "stromml" ends at 119, a miss by a single
    // pixel.
    game.setObjects({at(kGround, 120)});
    game.play.player.direction = direction;
    // A step would move the player off x 96, and the one-pixel gap would no longer hold.
    game.play.lastMoveTick = static_cast<std::int32_t>(game.device.ticks());  // no step due
    game.beginFrame(10);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    game.present();
    EXPECT_EQ(game.play.playerDead, 0);
    const platform::Colour drawn = direction == Direction::Left ? testing::kLtrommlColour : testing::kRtrommlColour;
    // Proves that the picture for the direction was really drawn, so the miss isn't due to
    // "stromml" being on screen.
    EXPECT_EQ(game.device.pixelAt(100, 230), pixelOf(drawn));
  }
}

TEST(CollisionStep, ACollectedCoinIsNoLongerDrawn) {
  GameplayFixture game;
  // The second coin is far out of reach and serves as the control that coins are still drawn.
  game.setObjects({at(kCoin, 76), GameplayFixture::object(kCoin, 400, 400)});
  game.beginFrame(10);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  game.present();
  // The coin's strip begins 28 pixels into its picture, so 76 + 29 = 105 lies inside 104..107.
  EXPECT_EQ(game.device.pixelAt(76 + 29, 224 + 1), pixelOf(testing::kCoinColour)) << "drawn, then collected";
  EXPECT_EQ(game.play.player.coins, 1);
  game.beginFrame(10);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  game.present();
  EXPECT_EQ(game.device.pixelAt(76 + 29, 224 + 1), pixelOf(platform::kWhite));
  EXPECT_EQ(game.device.pixelAt(400 + 29, 400 + 1), pixelOf(testing::kCoinColour));
  // The second frame must not count the same coin again.
  EXPECT_EQ(game.play.player.coins, 1);
}

}  // namespace
}  // namespace tromml::game
