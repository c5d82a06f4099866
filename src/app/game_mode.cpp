#include "app/game_mode.h"

#include "app/frame_steps.h"
#include "app/hud.h"
#include "game/game_step.h"
#include "game/level_flow.h"

namespace tromml::app {

namespace {

constexpr int kAfterLevelStartPauseMs = 300;

}  // namespace

void GameMode::enter(GameState& state, platform::Platform& platform) const {
  game::PlayState& play = state.play;
  if (play.levelsStarted == 0) {
    game::startNextLevel(play, state.levelData, state.registry, state.clock, platform);
  }
  platform.sleepMs(kAfterLevelStartPauseMs);
  play.screenState = game::ScreenState::Game;
}

// The game's frame: the mouse is not sampled, so it stays as the menu left it; a level is
// played on black.
FrameOutcome GameMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameStart start = beginFrame(state, platform);
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  game::gameStep(state.play, state.levelData, state.registry, state.clock, platform);
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
  drawHud(state.play, state.levelData.level, state.shell.hudY, platform);
  game::checkLevelComplete(state.play, state.levelData, state.registry, state.clock, platform);
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
