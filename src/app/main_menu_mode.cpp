#include "app/main_menu_mode.h"

#include "app/frame_steps.h"
#include "app/game_mode.h"
#include "app/hud.h"
#include "app/main_menu.h"
#include "game/level_file.h"
#include "game/level_flow.h"
#include "game/level_format.h"
#include "game/level_list.h"

namespace tromml::app {

// What the menu leaves as a game left it: the screen index, the start pause, the level's
// header (the heads-up display shows its coin total until the next level starts), the
// banner, the frame's clear colour and every widget but the menu's buttons.
void MainMenuMode::enter(GameState& state, platform::Platform& platform) const {
  game::PlayState& play = state.play;
  play.player.coins = 0;
  state.screenState = ScreenState::MainScreen;
  play.levelsStarted = 0;
  play.playerDead = 0;
  play.player.x = game::kStartX;
  play.player.y = game::kStartY;
  play.player.direction = game::Direction::Idle;
  game::clearLevel(state.levelData);
  game::loadLevelList(play.levels, platform);  // its cursor before the first level
  createMainMenu(state.toolkit, platform);
  play.lives = 3;
}

// The menu's frame. A click on "F1 NEW GAME" enters the game within the frame: from then on
// the frame is the game's, so it checks the new level's completion and draws no cursor.
FrameOutcome MainMenuMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameStart start = beginFrame(state, platform);
  platform.examineMouse();
  clearFrame(state.shell, platform);
  drawMainScreen(state.registry, state.clock, platform);
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
  drawHud(state.play, state.levelData.level, state.shell.hudY, platform);
  if (state.screenState == ScreenState::Game) {
    if (game::levelWon(state.play, state.levelData.level)) finishLevel(state, platform);
  } else {
    drawCursor(state.registry, state.clock, platform);
  }
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
