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
  state.screenState = ScreenState::Game;
}

void finishLevel(GameState& state, platform::Platform& platform) {
  game::playFinishSound(state.registry, platform);
  game::startNextLevel(state.play, state.levelData, state.registry, state.clock, platform);
}

// The game's frame: the mouse is not sampled, so it stays as the menu left it; a level is
// played on black, and a won level goes on to the next of the list.
FrameOutcome GameMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameStart start = beginFrame(state, platform);
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  const game::StepReport step = game::gameStep(state.play, state.levelData, state.registry, state.clock, platform);
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
  drawHud(state.play, state.levelData.level, state.shell.hudY, platform);
  if (step.levelWon) finishLevel(state, platform);
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
