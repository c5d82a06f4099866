// Whole games of the default campaign on the headless device with its virtual clock: the
// build's runtime folder (pictures, sounds, level list and compiled levels) is copied into
// the game's working directory, the mouse clicks "F1 NEW GAME", and the keys steer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/level_flow.h"
#include "resources/registry.h"
#include "support/campaign_route.h"
#include "support/file_contents.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "support/sprite_pixels.h"

namespace tromml {
namespace {

using app::FrameOutcome;
using testing::clickNewGame;
using testing::HeadlessGame;
using testing::stepWith;

constexpr std::uint32_t kFrameMs = 10;  // what a frame costs on the virtual clock

struct CampaignGame : HeadlessGame {
  CampaignGame() {
    std::filesystem::copy(TROMML_RUNTIME_DIR, dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  FrameOutcome tick() {
    device.advance(kFrameMs);
    return frames(1);
  }

  void waitForTheStartPause() { testing::waitOutTheStartPause(*this); }

  std::vector<platform::Colour> pixelsOf(platform::SpriteHandle sprite) {
    return tromml::testing::spritePixels(platform, sprite);
  }
  // The banner the game shows for this text, made aside with the same registry.
  std::vector<platform::Colour> bannerFor(const std::string& text) {
    GameState aside;
    aside.registry.resources = state.registry.resources;
    aside.registry.resourceIndex = state.registry.resourceIndex;
    game::showBanner(aside.play, aside.registry, aside.clock, platform, text);
    std::vector<platform::Colour> pixels = pixelsOf(aside.play.bannerSprite);
    platform.freeSprite(aside.play.bannerSprite);
    return pixels;
  }
  std::string currentMap() { return state.play.levels.current() != nullptr ? state.play.levels.current()->map : ""; }
};

using tromml::testing::keyOfRouteLetter;
using tromml::testing::routeOf;

TEST(Campaign, TheFirstLevelPlayedAlongItsRouteLeadsToTheSecond) {
  CampaignGame game;
  ASSERT_TRUE(game.driver.start());
  game.tick();
  clickNewGame(game);
  ASSERT_EQ(game.state.screenState, app::kGameScreen);
  EXPECT_EQ(game.currentMap(), "01_wiese.lvl");
  EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), game.bannerFor("Die Wiese"));
  const std::int32_t coins = game.state.levelData.level.totalCoins;
  ASSERT_GT(coins, 0);

  const std::string route = routeOf("01_wiese.map");
  ASSERT_FALSE(route.empty());
  game.waitForTheStartPause();
  for (std::size_t i = 0; i < route.size() && game.currentMap() == "01_wiese.lvl"; ++i) {
    stepWith(game, keyOfRouteLetter(route[i]));
    ASSERT_EQ(game.state.play.lives, 3) << "died at step " << i << " of " << route;
  }
  EXPECT_EQ(game.timesPlayed("eat"), static_cast<std::size_t>(coins));
  EXPECT_EQ(game.timesPlayed("finish"), 1u);
  EXPECT_EQ(game.currentMap(), "02_bach.lvl");
  EXPECT_EQ(game.state.play.levelsStarted, 1);
  EXPECT_EQ(game.state.play.player.coins, 0);
  EXPECT_EQ(game.state.play.player.x, 96.0f);
  EXPECT_EQ(game.state.play.screenIndex, 0);
  EXPECT_GT(game.state.levelData.level.totalCoins, 0);
  EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), game.bannerFor("Der Bach"));
}

// Runs the level compiler with the arguments (each quoted); true when it succeeds.
bool levelc(const std::vector<std::string>& arguments) {
  std::string command = "'" TROMML_LEVELC "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// A level author on Linux names a map with an umlaut: the level compiler makes its level
// file and the level list from it, and the game plays it with its coins, titled in full.
TEST(Campaign, AMapNamedWithAnUmlautCompilesIsListedAndPlaysWithItsCoins) {
  CampaignGame game;
  const std::string map = (game.dir.path() / "gr\xC3\xBCn.map").string();  // grün.map
  std::string text = testing::contents(std::string(TROMML_LEVEL_MAPS_DIR) + "/01_wiese.map");
  const std::string desc = "desc = Die Wiese\\nSammle alle M\xC3\xBCnzen";
  ASSERT_NE(text.find(desc), std::string::npos);
  text.replace(text.find(desc), desc.size(), "desc = Gr\xC3\xBCne Wiese \xE2\x80\x93 leicht");  // Grüne Wiese – leicht
  game.dir.write("gr\xC3\xBCn.map", text);
  ASSERT_TRUE(levelc({"compile", map, "data/levels/gr\xC3\xBCn.lvl"}));
  ASSERT_TRUE(levelc({"list", "data/levels/levellist.txt", map}));
  // A name the game's code page cannot hold would lose the level: the list is refused.
  const std::string japanese = (game.dir.path() / "\xE6\x97\xA5.map").string();
  std::filesystem::copy_file(map, japanese);
  EXPECT_FALSE(levelc({"list", "data/levels/other.txt", japanese}));

  ASSERT_TRUE(game.driver.start());
  game.tick();
  clickNewGame(game);
  ASSERT_EQ(game.state.screenState, app::kGameScreen);
  EXPECT_EQ(game.currentMap(), "gr\xFCn.lvl");
  EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), game.bannerFor("Gr\xFCne Wiese \x96 leicht"));
  const std::int32_t coins = game.state.levelData.level.totalCoins;
  ASSERT_GT(coins, 0);
  EXPECT_EQ(game.timesPlayed("finish"), 0u);

  const std::string route = routeOf("01_wiese.map");
  game.waitForTheStartPause();
  for (std::size_t i = 0; i < route.size() && game.timesPlayed("finish") == 0; ++i) {
    stepWith(game, keyOfRouteLetter(route[i]));
    ASSERT_EQ(game.state.play.lives, 3) << "died at step " << i << " of " << route;
  }
  EXPECT_EQ(game.timesPlayed("eat"), static_cast<std::size_t>(coins));
  EXPECT_EQ(game.timesPlayed("finish"), 1u);
}

std::size_t widgetsWithId(GameState& state, const std::string& id) {
  std::size_t found = 0;
  for (const gui::Widget& widget : state.toolkit.widgets) found += widget.id == id ? 1 : 0;
  return found;
}

// Walking up from the start reaches the ground along the top of the first level.
TEST(Campaign, ThreeLivesLostThenGameOverUntilEscapeAndBackToTheMenu) {
  CampaignGame game;
  ASSERT_TRUE(game.driver.start());
  game.tick();
  clickNewGame(game);
  game.waitForTheStartPause();

  for (const int livesLeft : {2, 1, 0}) {
    game.device.setKey(platform::key::W, true);
    for (int i = 0; i < 200 && game.state.play.lives != livesLeft; ++i) game.tick();
    game.device.setKey(platform::key::W, false);
    ASSERT_EQ(game.state.play.lives, livesLeft);
    EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite),
              game.bannerFor("NOCH " + std::to_string(livesLeft) + " LEBEN !"));
    EXPECT_EQ(game.state.play.playerDead, 0);
    EXPECT_EQ(game.state.play.player.y, 224.0f);
    EXPECT_EQ(game.state.play.player.direction, game::Direction::Idle);
  }
  game.device.setKey(platform::key::W, true);
  for (int i = 0; i < 200 && game.state.play.playerDead == 0; ++i) game.tick();
  game.device.setKey(platform::key::W, false);
  ASSERT_EQ(game.state.play.playerDead, 1);

  const std::vector<platform::Colour> gameOver = game.bannerFor("! Game Over !");
  for (int frame = 0; frame < 5; ++frame) {
    const platform::SpriteHandle previous = game.state.play.bannerSprite;
    EXPECT_EQ(game.tick(), FrameOutcome::Continue);
    EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), gameOver);
    EXPECT_FALSE(game.platform.isSprite(previous)) << "each new banner frees the last";
    EXPECT_EQ(game.state.play.playerDead, 1);
    EXPECT_EQ(game.state.play.lives, 0);
    EXPECT_LT(game.state.play.player.y, 224.0f) << "the player lies where it died";
  }

  game.device.setKey(platform::key::Escape, true);
  EXPECT_EQ(game.tick(), FrameOutcome::Continue);
  game.device.setKey(platform::key::Escape, false);
  EXPECT_EQ(game.tick(), FrameOutcome::ReturnToMenu);
  EXPECT_EQ(game.state.screenState, app::kMainScreen);
  EXPECT_EQ(game.state.play.lives, 3);
  EXPECT_EQ(game.state.play.playerDead, 0);
  EXPECT_EQ(game.state.play.levelsStarted, 0);
  EXPECT_TRUE(game.state.play.levels.beforeFirst());
  EXPECT_EQ(game.state.levelData.levelObjects.count(), 0u);
  // The menu's emptied level counts no coins, so by the rule it is won; only a mode that
  // plays a level finishes it.
  const std::size_t finishes = game.timesPlayed("finish");
  for (int frame = 0; frame < 3; ++frame) game.tick();
  EXPECT_EQ(game.timesPlayed("finish"), finishes);
  EXPECT_EQ(game.state.play.levelsStarted, 0);
  EXPECT_TRUE(game.state.play.levels.beforeFirst());
  for (const char* id : {"btn_new_game", "btn_load_game", "btn_credits", "app_close", "app_close1"}) {
    EXPECT_EQ(widgetsWithId(game.state, id), 1u) << id;
  }

  game.tick();
  clickNewGame(game);
  EXPECT_EQ(game.state.screenState, app::kGameScreen);
  EXPECT_EQ(game.currentMap(), "01_wiese.lvl");
  EXPECT_EQ(game.state.play.lives, 3);
  EXPECT_EQ(widgetsWithId(game.state, "btn_new_game"), 0u);
}

TEST(Campaign, TheLastLevelIsPlayedAgainAfterItsCompletion) {
  CampaignGame game;
  ASSERT_TRUE(game.driver.start());
  game.tick();
  clickNewGame(game);
  for (int level = 1; level < 12; ++level) {
    game.state.play.player.coins = game.state.levelData.level.totalCoins;
    game.tick();
  }
  ASSERT_EQ(game.currentMap(), "12_gipfel.lvl");
  const std::size_t objects = game.state.levelData.levelObjects.count();
  const std::int32_t total = game.state.levelData.level.totalCoins;
  const std::string title = platform::stringField(game.state.play.levels.current()->desc, 1, "\\n");

  game.state.play.lives = 2;
  game.state.levelData.levelObjects.reset();
  game.state.levelData.levelObjects.next();
  game.state.levelData.levelObjects.remove();  // as if something were collected
  game.state.play.player.coins = total;
  game.tick();
  EXPECT_EQ(game.currentMap(), "12_gipfel.lvl");
  EXPECT_EQ(game.timesPlayed("finish"), 12u);
  EXPECT_EQ(game.state.levelData.levelObjects.count(), objects);
  EXPECT_EQ(game.state.levelData.level.totalCoins, total);
  EXPECT_EQ(game.state.play.player.coins, 0);
  EXPECT_EQ(game.state.play.lives, 2);
  EXPECT_EQ(game.pixelsOf(game.state.play.bannerSprite), game.bannerFor(title));
}

// What a player sees and hears while walking: each new picture with the tick it was
// presented at and where the player stood, and each sound with its tick. A frame that
// shows the picture on show again adds nothing.
struct Walk {
  struct Picture {
    std::int32_t tick;
    float x;
    float y;
    std::vector<platform::Pixel> pixels;
    bool operator==(const Picture&) const = default;
  };
  std::vector<Picture> pictures;
  std::vector<std::pair<platform::SoundHandle, std::uint32_t>> sounds;
  int frames = 0;
};

// Walks right from the start of level 1 for 3 s of the clock, a frame costing 1 ms, so a
// loop that spins runs a frame on every millisecond. With waitsPassTime, a frame that waits
// moves the clock on to the tick it waits for, and the next frame begins on that tick.
Walk walkRight(bool waitsPassTime) {
  CampaignGame game;
  EXPECT_TRUE(game.driver.start());
  game.tick();
  clickNewGame(game);
  game.waitForTheStartPause();
  game.device.setWaitsPassTime(waitsPassTime);
  game.device.setKey(platform::key::D, true);
  Walk walk;
  const std::uint32_t end = game.device.ticks() + 3000;
  bool clockMoved = false;
  while (static_cast<std::int32_t>(end - game.device.ticks()) > 0) {
    if (!clockMoved) game.device.advance(1);
    const std::uint32_t before = game.device.ticks();
    const int shownAgain = game.device.framesShownAgain();
    game.frames(1);
    game.device.setKey(platform::key::D, false);
    ++walk.frames;
    clockMoved = game.device.ticks() != before;
    if (game.device.framesShownAgain() == shownAgain) {
      walk.pictures.push_back({game.state.clock.frameTick, game.state.play.player.x, game.state.play.player.y,
                               game.device.presentedFrame()});
    }
  }
  for (const auto& played : game.device.soundsPlayed()) walk.sounds.emplace_back(played.handle, played.tick);
  return walk;
}

// A walking frame that shows nothing new waits for its next timer instead of spinning,
// and the player sees and hears the same on the same ticks as with a spinning loop.
TEST(Campaign, WaitingBetweenStepsMovesNoTimingAPlayerCanSee) {
  const Walk spinning = walkRight(false);
  const Walk waiting = walkRight(true);
  ASSERT_FALSE(spinning.pictures.empty());
  EXPECT_GT(spinning.pictures.back().x, spinning.pictures.front().x) << "the player walked";
  EXPECT_FALSE(spinning.sounds.empty());
  EXPECT_TRUE(spinning.pictures == waiting.pictures);
  EXPECT_EQ(spinning.sounds, waiting.sounds);
  EXPECT_LT(waiting.frames * 10, spinning.frames) << "waiting frames: " << waiting.frames;
}

// Where the player stood on which screen, frame by frame: one entry for each frame that
// ended with the player elsewhere than the frame before.
struct Position {
  std::int32_t tick;
  std::int32_t screen;
  float x;
  bool operator==(const Position&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "{tick " << p.tick << ", screen " << p.screen << ", x " << p.x << "}";
  }
};

// Walks right for 5 s of the clock above the top of the screen, where the player's picture
// is never seen, so only the objects of a new screen change what is shown. As walkRight, a
// frame costs 1 ms unless it waits, and with waitsPassTime a wait moves the clock on.
std::vector<Position> walkRightUnseen(bool waitsPassTime) {
  CampaignGame game;
  EXPECT_TRUE(game.driver.start());
  game.tick();
  clickNewGame(game);
  game.waitForTheStartPause();
  game.state.play.player.y = -320.0f;
  game.device.setWaitsPassTime(waitsPassTime);
  game.device.setKey(platform::key::D, true);
  std::vector<Position> walked;
  const std::uint32_t end = game.device.ticks() + 5000;
  bool clockMoved = false;
  while (static_cast<std::int32_t>(end - game.device.ticks()) > 0) {
    if (!clockMoved) game.device.advance(1);
    const std::uint32_t before = game.device.ticks();
    game.frames(1);
    game.device.setKey(platform::key::D, false);
    clockMoved = game.device.ticks() != before;
    const game::PlayState& play = game.state.play;
    const Position now{game.state.clock.frameTick, play.screenIndex, play.player.x};
    if (walked.empty() || walked.back().screen != now.screen || walked.back().x != now.x) walked.push_back(now);
  }
  return walked;
}

// A step across the right edge leaves the player at 1024 for one frame; the next frame
// pages at once, also when nothing on show changed, and the player stands at 32 on the
// next screen until the following step: the same positions on the same ticks as a loop
// that never waits.
TEST(Campaign, AnUnseenPlayerPagesInTheFrameAfterTheCrossingStep) {
  const std::vector<Position> spinning = walkRightUnseen(false);
  const std::vector<Position> waiting = walkRightUnseen(true);
  const auto crossing =
      std::find_if(spinning.begin(), spinning.end(), [](const Position& p) { return p.x == 1024.0f; });
  ASSERT_NE(crossing, spinning.end()) << "the player crossed the right edge";
  ASSERT_NE(crossing + 1, spinning.end());
  EXPECT_EQ(crossing[1], (Position{crossing->tick + 1, crossing->screen + 1, 32.0f}));
  EXPECT_EQ(spinning, waiting);
}

}  // namespace
}  // namespace tromml
