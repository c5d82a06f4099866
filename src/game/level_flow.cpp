// Level flow: a game runs from level to level of the level list. A level start resets
// everything, loads the next level and shows its title for the start pause; a death takes
// a life and puts the player back at the start of the same level (the coins collected
// stay gone and counted); with no life left "! Game Over !" stays up until Escape.
#include "game/level_flow.h"

#include <cstdint>

#include "game/level_file.h"
#include "game/level_format.h"
#include "game/level_title.h"
#include "resources/default_assets.h"

namespace tromml::game {

namespace {

constexpr std::int32_t kStartPauseMs = 2500;
constexpr int kBannerX = 292;
constexpr int kBannerY = 234;
constexpr std::int32_t kPauseFrameSleepMs = 250;
// The banner font: 30 desktop points, which the platform sets at 96 dpi (40 pixels).
constexpr const char* kBannerFace = "Arial";
constexpr int kBannerPoints = 30;

// The text is drawn three times: an olive shadow up-left and down-right, red on top.
struct BannerLayer {
  int x;
  int y;
  platform::Colour colour;
};
constexpr BannerLayer kBannerLayers[] = {
    {109, 21, platform::colourFromRgb(122, 122, 0)},
    {111, 23, platform::colourFromRgb(122, 122, 0)},
    {110, 22, platform::colourFromRgb(255, 0, 0)},
};

// The next entry of the level list: the first after a rewind, the one after the current,
// or the last again once the list is played through. Nothing for an empty list.
const LevelEntry* nextLevelEntry(CursorList<LevelEntry>& levels) {
  if (const LevelEntry* next = levels.next()) return next;
  return levels.current();
}

}  // namespace

bool inStartPause(const PlayState& play, std::int32_t now) {
  return ticksSince(now, play.levelStartTick) <= play.startPauseMs;
}

void startNextLevel(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                    platform::Platform& platform) {
  play.screenIndex = 0;
  resetLevelState(play, levelData, true);
  const LevelEntry* entry = nextLevelEntry(play.levels);
  if (entry != nullptr) {
    loadLevel(levelData, platform, entry->map);
  } else {
    levelData.level = LevelHeader{};  // no level to play: an empty one
  }
  rebuildObjectsByScreen(levelData.objectsByScreen, levelData.levelObjects);
  play.levelsStarted += 1;
  play.levelStartTick = platform.tickCount();
  showBanner(play, registry, clock, platform, entry != nullptr ? levelTitle(entry->desc) : "");
}

void resetLevelState(PlayState& play, LevelData& levelData, bool full) {
  if (full) play.player.coins = 0;
  play.startPauseMs = kStartPauseMs;
  play.screenIndex = 0;
  if (full) {
    play.levelsStarted = 0;
    clearLevel(levelData);
    rebuildObjectsByScreen(levelData.objectsByScreen, levelData.levelObjects);
  }
  play.playerDead = 0;
  play.player.x = kStartX;
  play.player.y = kStartY;
}

bool levelWon(const PlayState& play, const LevelHeader& level) { return play.player.coins >= level.totalCoins; }

void playFinishSound(resources::Registry& registry, platform::Platform& platform) {
  platform.playSound(resources::lookupSound(registry, resources::asset::kFinish));
}

void deathAndPause(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                   platform::Platform& platform) {
  play.player.direction = Direction::Idle;
  if (play.playerDead == 1) {
    if (play.lives >= 1) {
      play.lives -= 1;
      showBanner(play, registry, clock, platform, "NOCH " + platform::numberToText(play.lives) + " LEBEN !");
      resetLevelState(play, levelData, false);
      play.playerDead = 0;
    } else {
      showBanner(play, registry, clock, platform, "! Game Over !");
    }
  }
  drawBanner(play, platform);
  platform.sleepMs(kPauseFrameSleepMs);
}

void drawBanner(const PlayState& play, platform::Platform& platform) {
  platform.displayTransparentSprite(play.bannerSprite, kBannerX, kBannerY);
}

void showBanner(PlayState& play, resources::Registry& registry, FrameClock& clock, platform::Platform& platform,
                const std::string& text) {
  const platform::FontHandle font = platform.loadFont(kBannerFace, kBannerPoints);
  if (platform.isSprite(play.bannerSprite)) platform.freeSprite(play.bannerSprite);
  play.bannerSprite = platform.copySprite(resources::lookupSprite(registry, clock, resources::asset::kBannerFrame));
  platform.startDrawing(play.bannerSprite);
  platform.drawingMode(platform::kModeTransparentText);
  platform.drawingFont(font);
  for (const BannerLayer& layer : kBannerLayers) platform.drawText(layer.x, layer.y, text, layer.colour);
  platform.stopDrawing();
  platform.freeFont(font);
}

}  // namespace tromml::game
