#include "app/single_level.h"

#include "app/frame_steps.h"
#include "app/hud.h"
#include "game/game_step.h"
#include "game/level_flow.h"
#include "resources/default_assets.h"

namespace tromml::app {

void startSingleLevel(GameState& state, platform::Platform& platform, const std::string& title,
                      game::ScreenState screen) {
  game::PlayState& play = state.play;
  play.player.coins = 0;
  play.lives = 3;
  game::resetLevelState(play, state.levelData, false);
  play.levelsStarted = 1;
  play.levelStartTick = platform.tickCount();
  game::showBanner(play, state.registry, state.clock, platform, title);
  play.screenState = screen;
}

SingleLevelFrame playSingleLevelFrame(GameState& state, platform::Platform& platform, game::ScreenState screen) {
  game::PlayState& play = state.play;
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  game::gameStep(play, state.levelData, state.registry, state.clock, platform);
  // A lost life puts the player back by the game's reset, which names the game's screen.
  play.screenState = screen;
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return SingleLevelFrame::Quit;
  drawHud(play, state.levelData.level, state.shell.hudY, platform);
  if (play.player.coins < state.levelData.level.totalCoins) return SingleLevelFrame::Playing;
  platform.playSound(resources::lookupSound(state.registry, resources::asset::kFinish));
  showFrameNow(platform);
  return SingleLevelFrame::Won;
}

}  // namespace tromml::app
