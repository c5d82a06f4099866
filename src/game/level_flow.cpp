// Level flow: a game runs from level to level of the level list. A level start resets
// everything, loads the next level and shows its title for the start pause; a death takes
// a life and puts the player back at the start of the same level (the coins collected
// stay gone and counted); with no life left "! Game Over !" stays up until Escape.
#include "game/level_flow.h"

#include <cstdint>

#include "game/level_file.h"
#include "game/screen_index.h"
#include "resources/registry.h"

namespace tromml::game {

namespace {

constexpr std::int32_t kStartPauseMs = 2500;
constexpr float kStartX = 96.0f;
constexpr float kStartY = 224.0f;
constexpr int kBannerX = 292;
constexpr int kBannerY = 234;
constexpr std::int32_t kPauseFrameSleepMs = 250;
// The banner font: 30 desktop points, which the platform sets at 96 dpi (40 pixels).
constexpr const char* kBannerFace = "Arial";
constexpr int kBannerPoints = 30;
constexpr const char* kTitleSeparator = "\\n";  // split at its first character, the backslash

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
const LevelEntry* nextLevelEntry(GameState& state) {
  if (const LevelEntry* next = state.levels.next()) return next;
  return state.levels.current();
}

}  // namespace

void startNextLevel(GameState& state, platform::Platform& platform) {
  state.screenIndex = 0;
  resetLevelState(state, true);
  const LevelEntry* entry = nextLevelEntry(state);
  if (entry != nullptr) {
    loadLevel(state, platform, entry->map);
  } else {
    state.level = LevelHeader{};  // no level to play: an empty one
  }
  rebuildScreenIndex(state.objectsByScreen, state.levelObjects);
  state.levelsStarted += 1;
  state.levelStartTick = platform.tickCount();
  showBanner(state, platform, entry != nullptr ? platform::stringField(entry->desc, 1, kTitleSeparator) : "");
}

void resetLevelState(GameState& state, bool full) {
  if (full) state.player.coins = 0;
  state.startPauseMs = kStartPauseMs;
  state.screenIndex = 0;
  if (full) {
    state.levelsStarted = 0;
    clearLevel(state);
    rebuildScreenIndex(state.objectsByScreen, state.levelObjects);
  }
  state.screenState = kGameScreen;
  state.playerDead = 0;
  state.player.x = kStartX;
  state.player.y = kStartY;
}

void checkLevelComplete(GameState& state, platform::Platform& platform) {
  if (state.player.coins >= state.level.totalCoins && state.screenState == kGameScreen) {
    platform.playSound(resources::lookupResource(state, "finish"));
    startNextLevel(state, platform);
  }
}

void deathAndPause(GameState& state, platform::Platform& platform) {
  state.player.direction = kIdle;
  if (state.playerDead == 1) {
    if (state.lives >= 1) {
      state.lives -= 1;
      showBanner(state, platform, "NOCH " + platform::numberToText(state.lives) + " LEBEN !");
      resetLevelState(state, false);
      state.playerDead = 0;
    } else {
      showBanner(state, platform, "! Game Over !");
    }
  }
  platform.displayTransparentSprite(state.bannerSprite, kBannerX, kBannerY);
  platform.sleepMs(kPauseFrameSleepMs);
}

void showBanner(GameState& state, platform::Platform& platform, const std::string& text) {
  const platform::FontHandle font = platform.loadFont(kBannerFace, kBannerPoints);
  if (platform.isSprite(state.bannerSprite)) platform.freeSprite(state.bannerSprite);
  state.bannerSprite = platform.copySprite(resources::lookupResource(state, "blankframe"));
  platform.startDrawing(state.bannerSprite);
  platform.drawingMode(platform::kModeTransparentText);
  platform.drawingFont(font);
  for (const BannerLayer& layer : kBannerLayers) platform.drawText(layer.x, layer.y, text, layer.colour);
  platform.stopDrawing();
  platform.freeFont(font);
}

}  // namespace tromml::game
