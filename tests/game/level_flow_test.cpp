// The level flow on fixture pictures and small level files: level starts along the level
// list, the two resets, completion, deaths with their banners and game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_step.h"
#include "game/level_flow.h"
#include "gameplay_fixture.h"
#include "level_test_support.h"

namespace tromml::game {
namespace {

using testing::GameplayFixture;
using testing::LevelBytes;
using testing::LevelFolder;

LevelObject at(std::int32_t kind, std::int32_t x, std::int32_t screen = 0) {
  return GameplayFixture::object(kind, x, 224, screen);
}

// A level file with one record per (kind, x, y, screen).
std::string levelFile(const std::vector<LevelObject>& objects) {
  LevelBytes bytes;
  bytes.header(0, static_cast<std::int32_t>(objects.size()));
  std::int32_t number = 1;
  for (const LevelObject& object : objects) {
    bytes.record(number++, "thing", std::string_view("\0", 1), object.x, object.y, object.kind, 0, object.screen);
  }
  return bytes.text();
}

void addLevel(GameState& state, const std::string& map, const std::string& desc) {
  state.play.levels.reset();
  while (state.play.levels.next() != nullptr) {
  }
  LevelEntry& entry = state.play.levels.add();
  entry.map = map;
  entry.desc = desc;
  state.play.levels.reset();
}

// The pixels of the banner that showBanner makes for the text, built aside.
std::vector<platform::Colour> bannerFor(GameplayFixture& game, const std::string& text) {
  const platform::SpriteHandle kept = game.state.play.bannerSprite;
  game.state.play.bannerSprite = 0;
  showBanner(game.state.play, game.state.registry, game.state.clock, game.platform, text);
  std::vector<platform::Colour> pixels = game.pixelsOf(game.state.play.bannerSprite);
  game.platform.freeSprite(game.state.play.bannerSprite);
  game.state.play.bannerSprite = kept;
  return pixels;
}

TEST(Banner, ThreeTextLayersOnACopyOfTheFrameAndTheOldBannerFreed) {
  GameplayFixture game;
  showBanner(game.state.play, game.state.registry, game.state.clock, game.platform, "! Game Over !");
  const platform::SpriteHandle first = game.state.play.bannerSprite;
  ASSERT_TRUE(game.platform.isSprite(first));
  EXPECT_EQ(game.platform.spriteWidth(first), 400);
  const std::vector<platform::Colour> pixels = game.pixelsOf(first);
  auto count = [&](platform::Colour colour) { return std::count(pixels.begin(), pixels.end(), colour); };
  EXPECT_GT(count(platform::colourFromRgb(255, 0, 0)), 50);
  EXPECT_GT(count(platform::colourFromRgb(122, 122, 0)), 20);
  EXPECT_GT(count(testing::kFrameColour), 30000) << "the frame shows around the text";
  // The red layer lies at (110, 22): nothing of the text starts left of the shadow at 109.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 109; ++x) ASSERT_EQ(game.platform.spritePixel(first, x, y), testing::kFrameColour);
  }

  showBanner(game.state.play, game.state.registry, game.state.clock, game.platform, "NOCH 2 LEBEN !");
  EXPECT_FALSE(game.platform.isSprite(first));
  EXPECT_TRUE(game.platform.isSprite(game.state.play.bannerSprite));
  EXPECT_NE(game.pixelsOf(game.state.play.bannerSprite), pixels);

  game.forget("blankframe");
  showBanner(game.state.play, game.state.registry, game.state.clock, game.platform, "x");
  EXPECT_EQ(game.state.play.bannerSprite, 0);
}

TEST(LevelStart, TheTitleIsTheDescriptionBeforeItsFirstBackslash) {
  struct Case {
    const char* desc;
    const char* title;
  };
  const Case cases[] = {{"Die Wiese\\nSammle alle", "Die Wiese"},
                        {"Ohne Trenner", "Ohne Trenner"},
                        {"\\nNur Text", ""},
                        {"Erst\\tdann", "Erst"},
                        {"", ""}};
  for (const Case& c : cases) {
    LevelFolder folder;
    GameplayFixture game;
    folder.write("data/levels/a.lvl", levelFile({at(kCoin, 500)}));
    addLevel(game.state, "a.lvl", c.desc);
    startNextLevel(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
    EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), bannerFor(game, c.title)) << c.desc;
  }
}

TEST(LevelStart, WalksTheLevelListAndStaysOnTheLast) {
  LevelFolder folder;
  GameplayFixture game;
  folder.write("data/levels/a.lvl", levelFile({at(kCoin, 500)}));
  folder.write("data/levels/b.lvl", levelFile({at(kCoin, 500), at(kCoin, 600), at(kGround, 0, 3)}));
  addLevel(game.state, "a.lvl", "A");
  addLevel(game.state, "b.lvl", "B");
  const std::int32_t expectedCoins[] = {1, 2, 2, 2};
  for (const std::int32_t coins : expectedCoins) {
    game.state.play.player = {700.0f, 32.0f, Direction::Left, 9};
    game.state.play.screenIndex = 4;
    game.state.play.playerDead = 1;
    game.state.play.lives = 2;
    game.device.advance(1000);
    startNextLevel(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
    EXPECT_EQ(game.state.levelData.level.totalCoins, coins);
    EXPECT_EQ(game.state.levelData.levelObjects.count(), static_cast<std::size_t>(coins == 1 ? 1 : 3));
    EXPECT_EQ(game.state.play.levelsStarted, 1);
    EXPECT_EQ(game.state.play.levelStartTick, static_cast<std::int32_t>(game.device.ticks()));
    EXPECT_EQ(game.state.play.startPauseMs, 2500);
    EXPECT_EQ(game.state.play.screenIndex, 0);
    EXPECT_EQ(game.state.play.screenState, kGameScreen);
    EXPECT_EQ(game.state.play.playerDead, 0);
    EXPECT_EQ(game.state.play.player.coins, 0);
    EXPECT_EQ(game.state.play.player.x, 96.0f);
    EXPECT_EQ(game.state.play.player.y, 224.0f);
    EXPECT_EQ(game.state.play.player.direction, Direction::Left) << "the direction is left alone";
    EXPECT_EQ(game.state.play.lives, 2);
  }
  EXPECT_EQ(game.state.play.levels.current()->map, "b.lvl");
}

TEST(LevelStart, AnUnreadableLevelIsEmptyAndCompleteAtOnce) {
  LevelFolder folder;
  GameplayFixture game;
  addLevel(game.state, "missing.lvl", "Fehlt");
  startNextLevel(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
  EXPECT_EQ(game.state.levelData.levelObjects.count(), 0u);
  EXPECT_EQ(game.state.levelData.level.totalCoins, 0);
  checkLevelComplete(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
  EXPECT_EQ(game.timesPlayed(game.finish), 1u);
}

TEST(Reset, AfterALostLifeTheLevelAndItsCollectedCoinsStay) {
  GameplayFixture game;
  game.setObjects({at(kCoin, 500), at(kCoin, 600)});
  game.state.play.player = {700.0f, 32.0f, Direction::Down, 1};
  game.state.levelData.levelObjects.reset();
  game.state.play.screenIndex = 3;
  game.state.play.playerDead = 1;
  game.state.play.levelsStarted = 1;
  resetLevelState(game.state.play, game.state.levelData, false);
  EXPECT_EQ(game.state.play.player.coins, 1);
  EXPECT_EQ(game.state.levelData.levelObjects.count(), 2u);
  EXPECT_EQ(game.state.play.levelsStarted, 1);
  EXPECT_EQ(game.state.play.screenIndex, 0);
  EXPECT_EQ(game.state.play.playerDead, 0);
  EXPECT_EQ(game.state.play.player.direction, Direction::Down);
  EXPECT_EQ(game.state.play.player.x, 96.0f);
  EXPECT_EQ(game.state.play.player.y, 224.0f);

  resetLevelState(game.state.play, game.state.levelData, true);
  EXPECT_EQ(game.state.play.player.coins, 0);
  EXPECT_EQ(game.state.levelData.levelObjects.count(), 0u);
  EXPECT_EQ(game.state.play.levelsStarted, 0);
}

TEST(Completion, SignedComparisonInTheGameOnly) {
  struct Case {
    std::int32_t coins;
    std::int32_t total;
    const char* screen;
    bool completes;
  };
  const Case cases[] = {{3, 3, kGameScreen, true},    {4, 3, kGameScreen, true},  {2, 3, kGameScreen, false},
                        {0, 0, kGameScreen, true},    {0, -1, kGameScreen, true}, {-1, 0, kGameScreen, false},
                        {3, 3, kMainScreen, false},   {0, 0, "", false}};
  for (const Case& c : cases) {
    LevelFolder folder;
    GameplayFixture game;
    folder.write("data/levels/a.lvl", levelFile({at(kCoin, 500)}));
    addLevel(game.state, "a.lvl", "A");
    game.state.play.screenState = c.screen;
    game.state.play.player.coins = c.coins;
    game.state.levelData.level.totalCoins = c.total;
    checkLevelComplete(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
    EXPECT_EQ(game.timesPlayed(game.finish), c.completes ? 1u : 0u) << c.coins << " of " << c.total;
    EXPECT_EQ(game.state.play.levelsStarted, c.completes ? 1 : 0);
  }
}

// A life is lost within the start pause: the banner with the lives left shows until the
// pause ends, then the game goes on with the level as it was.
TEST(Death, WithinTheStartPauseTheRestOfThePauseFollows) {
  LevelFolder folder;
  GameplayFixture game;
  folder.write("data/levels/a.lvl", levelFile({at(kCoin, 76), at(kGround, 160), at(kCoin, 800)}));
  addLevel(game.state, "a.lvl", "A");
  startNextLevel(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
  const std::int32_t start = game.state.play.levelStartTick;

  game.beginFrame(10);  // collects the coin at the start, in the pause
  gameStep(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
  EXPECT_EQ(game.state.play.player.coins, 1);
  game.state.play.player.x = 160.0f;  // put onto the ground tile
  game.beginFrame(0);
  gameStep(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
  EXPECT_EQ(game.state.play.lives, 2);
  EXPECT_EQ(game.state.play.playerDead, 0);
  EXPECT_EQ(game.state.play.player.x, 96.0f);
  EXPECT_EQ(game.state.play.player.coins, 1);
  EXPECT_EQ(game.state.levelData.levelObjects.count(), 2u);
  EXPECT_EQ(game.state.play.levelStartTick, start);
  EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), bannerFor(game, "NOCH 2 LEBEN !"));

  game.device.setKey(platform::key::D, true);
  int pauseFrames = 0;
  while (ticksSince(static_cast<std::int32_t>(game.device.ticks()), start) <= 2500) {
    game.beginFrame(0);
    gameStep(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
    EXPECT_EQ(game.state.play.player.direction, Direction::Idle);
    ++pauseFrames;
  }
  EXPECT_GE(pauseFrames, 8);
  EXPECT_EQ(game.state.play.lives, 2);
  game.beginFrame(0);
  gameStep(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
  EXPECT_EQ(game.state.play.player.direction, Direction::Right);
}

TEST(Death, LivesGoTwoOneZeroThenGameOverEveryFrame) {
  GameplayFixture game;
  game.setObjects({at(kGround, 96)});  // the player stands on ground
  const char* banners[] = {"NOCH 2 LEBEN !", "NOCH 1 LEBEN !", "NOCH 0 LEBEN !"};
  for (const char* banner : banners) {
    game.beginFrame(10);
    gameStep(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
    EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), bannerFor(game, banner));
    EXPECT_EQ(game.state.play.playerDead, 0);
  }
  EXPECT_EQ(game.state.play.lives, 0);
  for (int frame = 0; frame < 3; ++frame) {
    game.state.play.player.x = 300.0f;  // game over leaves the player where it lies...
    game.state.play.player.y = 224.0f;
    game.setObjects({at(kGround, 300)});
    game.beginFrame(10);
    gameStep(game.state.play, game.state.levelData, game.state.registry, game.state.clock, game.platform);
    EXPECT_EQ(game.state.play.playerDead, 1);
    EXPECT_EQ(game.state.play.lives, 0);
    EXPECT_EQ(game.state.play.player.x, 300.0f);
    EXPECT_EQ(game.state.play.player.direction, Direction::Idle);
    EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), bannerFor(game, "! Game Over !"));
    game.present();
    EXPECT_EQ(game.device.pixelAt(292 + 5, 234 + 5), testing::pixelOf(testing::kFrameColour));
  }
}

}  // namespace
}  // namespace tromml::game
