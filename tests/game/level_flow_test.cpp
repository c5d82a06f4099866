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

// The y is fixed at 224, the row on which a level start puts the player, at (96, 224). For a
// player standing there, x and screen alone decide whether the object is touched.
LevelObject at(std::int32_t kind, std::int32_t x, std::int32_t screen = 0) {
  return GameplayFixture::object(kind, x, 224, screen);
}

// A level file with one record per (kind, x, y, screen).
std::string levelFile(const std::vector<LevelObject>& objects) {
  LevelBytes bytes;
  bytes.header(0, static_cast<std::int32_t>(objects.size()));
  std::int32_t number = 1;
  for (const LevelObject& object : objects) {
    // The length 1 is needed: made from the bare literal, the view would stop at the zero byte and
    // be empty, and the record's text would be written without its end.
    bytes.record(number++, "thing", std::string_view("\0", 1), object.x, object.y, object.kind, 0, object.screen);
  }
  return bytes.text();
}

void addLevel(CursorList<LevelEntry>& levels, const std::string& map, const std::string& desc) {
  // The cursor is walked past the last entry before the new one is added, so that a second level
  // follows the first. The reset at the end puts it before the first entry, which the next
  // startNextLevel then takes.
  levels.reset();
  while (levels.next() != nullptr) {
  }
  LevelEntry& entry = levels.add();
  entry.map = map;
  entry.desc = desc;
  levels.reset();
}

// The pixels of the banner that showBanner makes for the text, built aside.
std::vector<platform::Colour> bannerFor(GameplayFixture& game, const std::string& text) {
  const platform::SpriteHandle kept = game.play.bannerSprite;
  // showBanner frees the banner whose handle it finds here. Without clearing the handle first, the
  // banner under test would be gone before its pixels could be compared.
  game.play.bannerSprite = platform::SpriteHandle::kNone;
  showBanner(game.play, game.registry, game.clock, game.platform, text);
  std::vector<platform::Colour> pixels = game.pixelsOf(game.play.bannerSprite);
  game.platform.freeSprite(game.play.bannerSprite);
  game.play.bannerSprite = kept;
  return pixels;
}

TEST(Banner, ThreeTextLayersOnACopyOfTheFrameAndTheOldBannerFreed) {
  GameplayFixture game;
  showBanner(game.play, game.registry, game.clock, game.platform, "! Game Over !");
  const platform::SpriteHandle first = game.play.bannerSprite;
  ASSERT_TRUE(game.platform.isSprite(first));
  EXPECT_EQ(game.platform.spriteWidth(first), 400);
  const std::vector<platform::Colour> pixels = game.pixelsOf(first);
  auto count = [&](platform::Colour colour) { return std::count(pixels.begin(), pixels.end(), colour); };
  // The text is counted only against lower limits, so the exact shape of the letters does not
  // matter. For the frame, 400 by 100 pixels are 40000, of which more than 30000 must still show
  // it.
  EXPECT_GT(count(platform::colourFromRgb(255, 0, 0)), 50);
  EXPECT_GT(count(platform::colourFromRgb(122, 122, 0)), 20);
  EXPECT_GT(count(testing::kFrameColour), 30000) << "the frame shows around the text";
  // The red layer lies at (110, 22): nothing of the text starts left of the shadow at 109.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 109; ++x) ASSERT_EQ(game.platform.spritePixel(first, x, y), testing::kFrameColour);
  }

  showBanner(game.play, game.registry, game.clock, game.platform, "NOCH 2 LEBEN !");
  EXPECT_FALSE(game.platform.isSprite(first));
  EXPECT_TRUE(game.platform.isSprite(game.play.bannerSprite));
  EXPECT_NE(game.pixelsOf(game.play.bannerSprite), pixels);

  // Without the frame picture no banner can be made, and the handle must end as none instead of
  // keeping the banner of the call before.
  game.forget("blankframe");
  showBanner(game.play, game.registry, game.clock, game.platform, "x");
  EXPECT_TRUE(game.play.bannerSprite.none());
}

TEST(LevelStart, TheTitleIsTheDescriptionBeforeItsFirstBackslash) {
  struct Case {
    const char* desc;
    const char* title;
  };
  // In these literals "\\n" is two characters, a backslash and an n, not a line break. The cut
  // comes at the backslash whatever letter follows it: "Erst\\tdann" gives "Erst", and a backslash
  // in front gives an empty title.
  const Case cases[] = {{"Die Wiese\\nSammle alle", "Die Wiese"},
                        {"Ohne Trenner", "Ohne Trenner"},
                        {"\\nNur Text", ""},
                        {"Erst\\tdann", "Erst"},
                        {"", ""}};
  for (const Case& c : cases) {
    LevelFolder folder;
    GameplayFixture game;
    folder.write("data/levels/a.lvl", levelFile({at(kCoin, 500)}));
    addLevel(game.play.levels, "a.lvl", c.desc);
    startNextLevel(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.pixelsOf(game.play.bannerSprite), bannerFor(game, c.title)) << c.desc;
  }
}

TEST(LevelStart, WalksTheLevelListAndStaysOnTheLast) {
  LevelFolder folder;
  GameplayFixture game;
  folder.write("data/levels/a.lvl", levelFile({at(kCoin, 500)}));
  folder.write("data/levels/b.lvl", levelFile({at(kCoin, 500), at(kCoin, 600), at(kGround, 0, 3)}));
  addLevel(game.play.levels, "a.lvl", "A");
  addLevel(game.play.levels, "b.lvl", "B");
  // The coin total tells which level was loaded: 1 is a.lvl, 2 is b.lvl. The third and fourth
  // starts find no further entry and load b.lvl again.
  const std::int32_t expectedCoins[] = {1, 2, 2, 2};
  for (const std::int32_t coins : expectedCoins) {
    // The values set here differ from those expected after the start, so a field that the start
    // forgets shows up. Direction and lives are the exceptions: they must come through unchanged.
    game.play.player = {700.0f, 32.0f, Direction::Left, 9};
    game.play.screenIndex = 4;
    game.play.playerDead = 1;
    game.play.lives = 2;
    game.device.advance(1000);
    startNextLevel(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.levelData.level.totalCoins, coins);
    // b.lvl has three records but a total of 2, because its ground tile is no coin.
    EXPECT_EQ(game.levelData.levelObjects.count(), static_cast<std::size_t>(coins == 1 ? 1 : 3));
    // This is no running count: it is still 1 after the fourth start.
    EXPECT_EQ(game.play.levelsStarted, 1);
    EXPECT_EQ(game.play.levelStartTick, static_cast<std::int32_t>(game.device.ticks()));
    EXPECT_EQ(game.play.startPauseMs, 2500);
    EXPECT_EQ(game.play.screenIndex, 0);
    EXPECT_EQ(game.play.playerDead, 0);
    EXPECT_EQ(game.play.player.coins, 0);
    EXPECT_EQ(game.play.player.x, 96.0f);
    EXPECT_EQ(game.play.player.y, 224.0f);
    EXPECT_EQ(game.play.player.direction, Direction::Left) << "the direction is left alone";
    EXPECT_EQ(game.play.lives, 2);
  }
  EXPECT_EQ(game.play.levels.current()->map, "b.lvl");
}

TEST(LevelStart, AnUnreadableLevelIsEmptyAndCompleteAtOnce) {
  LevelFolder folder;
  GameplayFixture game;
  // No file of this name is written, so nothing is loaded, and the player's 0 coins already reach
  // the total of 0.
  addLevel(game.play.levels, "missing.lvl", "Fehlt");
  startNextLevel(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.levelData.levelObjects.count(), 0u);
  EXPECT_EQ(game.levelData.level.totalCoins, 0);
  EXPECT_TRUE(levelWon(game.play, game.levelData.level));
}

TEST(Reset, AfterALostLifeTheLevelAndItsCollectedCoinsStay) {
  GameplayFixture game;
  game.setObjects({at(kCoin, 500), at(kCoin, 600)});
  game.play.player = {700.0f, 32.0f, Direction::Down, 1};
  game.levelData.levelObjects.reset();
  game.play.screenIndex = 3;
  game.play.playerDead = 1;
  game.play.levelsStarted = 1;
  // With false, the position, the screen and the dead flag go back to the start. The coin count
  // has to stay, because coins already taken are gone from the object list in play: with the count
  // at zero the total could no longer be reached.
  resetLevelState(game.play, game.levelData, false);
  EXPECT_EQ(game.play.player.coins, 1);
  EXPECT_EQ(game.levelData.levelObjects.count(), 2u);
  EXPECT_EQ(game.play.levelsStarted, 1);
  EXPECT_EQ(game.play.screenIndex, 0);
  EXPECT_EQ(game.play.playerDead, 0);
  EXPECT_EQ(game.play.player.direction, Direction::Down);
  EXPECT_EQ(game.play.player.x, 96.0f);
  EXPECT_EQ(game.play.player.y, 224.0f);

  resetLevelState(game.play, game.levelData, true);
  EXPECT_EQ(game.play.player.coins, 0);
  EXPECT_EQ(game.levelData.levelObjects.count(), 0u);
  EXPECT_EQ(game.play.levelsStarted, 0);
}

// The rule alone, and as the game step reports it; the modes decide what a won level means
// (tests/app: the next level of the list, the editor, the menu).
TEST(Completion, SignedComparisonReportedByTheStep) {
  struct Case {
    std::int32_t coins;
    std::int32_t total;
    bool completes;
  };
  // The last two cases need the signed comparison. Taken as unsigned, -1 would be 4294967295, so 0
  // of -1 would not complete and -1 of 0 would.
  const Case cases[] = {{3, 3, true}, {4, 3, true}, {2, 3, false}, {0, 0, true}, {0, -1, true}, {-1, 0, false}};
  for (const Case& c : cases) {
    GameplayFixture game;
    // The coin at 500 is out of the player's reach. Were it taken during the step, 2 of 3 would
    // become 3 of 3 and the level would be won.
    game.setObjects({at(kCoin, 500)});
    game.play.player.coins = c.coins;
    game.levelData.level.totalCoins = c.total;
    EXPECT_EQ(levelWon(game.play, game.levelData.level), c.completes) << c.coins << " of " << c.total;
    game.beginFrame(10);
    EXPECT_EQ(gameStep(game.play, game.levelData, game.registry, game.clock, game.platform).levelWon, c.completes)
        << c.coins << " of " << c.total;
    EXPECT_EQ(game.timesPlayed(game.finish), 0u) << "the game step plays no finish: the mode decides";
    EXPECT_EQ(game.play.levelsStarted, 0);
  }
}

// A life is lost within the start pause: the banner with the lives left shows until the
// pause ends, then the game goes on with the level as it was.
TEST(Death, WithinTheStartPauseTheRestOfThePauseFollows) {
  LevelFolder folder;
  GameplayFixture game;
  // At the start position, x 96, the player touches the coin at 76 but not the ground at 160. The
  // coin at 800 stays out of reach and keeps the level from being won, with 1 of 2 coins.
  folder.write("data/levels/a.lvl", levelFile({at(kCoin, 76), at(kGround, 160), at(kCoin, 800)}));
  addLevel(game.play.levels, "a.lvl", "A");
  startNextLevel(game.play, game.levelData, game.registry, game.clock, game.platform);
  const std::int32_t start = game.play.levelStartTick;

  game.beginFrame(10);  // collects the coin at the start, in the pause
  EXPECT_EQ(gameStep(game.play, game.levelData, game.registry, game.clock, game.platform),
            (StepReport{.coinsTaken = 1}));
  EXPECT_EQ(game.play.player.coins, 1);
  game.play.player.x = 160.0f;  // put onto the ground tile
  game.beginFrame(0);
  EXPECT_EQ(gameStep(game.play, game.levelData, game.registry, game.clock, game.platform),
            (StepReport{.lifeLost = true}));
  EXPECT_EQ(game.play.lives, 2);
  EXPECT_EQ(game.play.playerDead, 0);
  EXPECT_EQ(game.play.player.x, 96.0f);
  EXPECT_EQ(game.play.player.coins, 1);
  // Three records less the coin taken: a lost life does not bring it back.
  EXPECT_EQ(game.levelData.levelObjects.count(), 2u);
  // The unchanged tick is what lets only the rest of the 2500 ms follow, instead of a full new
  // pause.
  EXPECT_EQ(game.play.levelStartTick, start);
  EXPECT_EQ(game.pixelsOf(game.play.bannerSprite), bannerFor(game, "NOCH 2 LEBEN !"));

  game.device.setKey(platform::key::D, true);
  int pauseFrames = 0;
  // Exactly 2500 ms still belongs to the pause. D is held all through it, so Idle means that the
  // key is ignored, not that it is missing.
  while (ticksSince(static_cast<std::int32_t>(game.device.ticks()), start) <= 2500) {
    game.beginFrame(0);
    gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
    EXPECT_EQ(game.play.player.direction, Direction::Idle);
    ++pauseFrames;
  }
  EXPECT_GE(pauseFrames, 8);
  EXPECT_EQ(game.play.lives, 2);
  game.beginFrame(0);
  gameStep(game.play, game.levelData, game.registry, game.clock, game.platform);
  EXPECT_EQ(game.play.player.direction, Direction::Right);
}

TEST(Death, LivesGoTwoOneZeroThenGameOverEveryFrame) {
  GameplayFixture game;
  // Each lost life puts the player back at 96, onto this tile again, so the next frame takes the
  // next life: from 3 to 2, 1 and 0.
  game.setObjects({at(kGround, 96)});  // the player stands on ground
  const char* banners[] = {"NOCH 2 LEBEN !", "NOCH 1 LEBEN !", "NOCH 0 LEBEN !"};
  for (const char* banner : banners) {
    game.beginFrame(10);
    EXPECT_EQ(gameStep(game.play, game.levelData, game.registry, game.clock, game.platform),
              (StepReport{.lifeLost = true, .levelWon = true}))
        << "a level without coins is won whenever it is asked";
    EXPECT_EQ(game.pixelsOf(game.play.bannerSprite), bannerFor(game, banner));
    EXPECT_EQ(game.play.playerDead, 0);
  }
  // The third death still counts as a lost life, with 0 left; only a further death at 0 lives is
  // game over.
  EXPECT_EQ(game.play.lives, 0);
  for (int frame = 0; frame < 3; ++frame) {
    // Player and ground are moved from 96 to 300 together, so that a return to the start position
    // would show as 96.
    game.play.player.x = 300.0f;  // game over leaves the player where it lies...
    game.play.player.y = 224.0f;
    game.setObjects({at(kGround, 300)});
    game.beginFrame(10);
    EXPECT_EQ(gameStep(game.play, game.levelData, game.registry, game.clock, game.platform),
              (StepReport{.gameOver = true, .levelWon = true}));
    EXPECT_EQ(game.play.playerDead, 1);
    EXPECT_EQ(game.play.lives, 0);
    EXPECT_EQ(game.play.player.x, 300.0f);
    EXPECT_EQ(game.play.player.direction, Direction::Idle);
    EXPECT_EQ(game.pixelsOf(game.play.bannerSprite), bannerFor(game, "! Game Over !"));
    game.present();
    // Column 5 of the banner lies left of where its text starts, so the frame's colour here shows
    // that the banner itself reached the screen.
    EXPECT_EQ(game.device.pixelAt(292 + 5, 234 + 5), testing::pixelOf(testing::kFrameColour));
  }
}

}  // namespace
}  // namespace tromml::game
