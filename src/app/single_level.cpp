/*
 * Sets up a level already in levelData and plays it frame by frame. startSingleLevel resets the
 * play state before the banner and the screen change; playSingleLevelFrame then runs once a frame
 * and tells the mode how it ended.
 */
#include "app/single_level.h"

#include "app/frame_steps.h"
#include "app/hud.h"
#include "game/game_step.h"
#include "game/level_flow.h"

namespace tromml::app {

void resetSingleLevel(game::PlayState& play, game::LevelData& levelData, std::int32_t startTick) {
  play.player.coins = 0;
  play.lives = 3;
  game::resetLevelState(play, levelData, false);
  play.levelsStarted = 1;
  play.levelStartTick = startTick;
}

void startSingleLevel(GameState& state, platform::Platform& platform, const std::string& title, ScreenState screen) {
  game::PlayState& play = state.play;
  resetSingleLevel(play, state.levelData, platform.tickCount());
  game::showBanner(play, state.registry, state.clock, platform, title);
  state.screenState = screen;
}

SingleLevelFrame playSingleLevelFrame(GameState& state, platform::Platform& platform, DrawOver drawOver) {
  game::PlayState& play = state.play;
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  const game::StepReport step = game::gameStep(play, state.levelData, state.registry, state.clock, platform);
  // Quit beats a level won in the same frame: neither display nor finish sound follows.
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return SingleLevelFrame::Quit;
  drawHud(play, state.levelData.level, state.shell.hudY, platform);
  if (drawOver != nullptr) drawOver(state, platform, step);
  if (!step.levelWon) return SingleLevelFrame::Playing;
  game::playFinishSound(state.registry, platform);
  // SharedPlayMode returns on a win without calling endFrame, so the last frame is shown here.
  showFrameNow(platform);
  return SingleLevelFrame::Won;
}

}  // namespace tromml::app
