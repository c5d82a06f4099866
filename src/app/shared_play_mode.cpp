#include "app/shared_play_mode.h"

#include "app/frame_steps.h"
#include "app/hud.h"
#include "game/game_step.h"
#include "game/level_flow.h"
#include "resources/default_assets.h"

namespace tromml::app {

namespace {

constexpr int kFlipMode = 1;

}  // namespace

void SharedPlayMode::enter(GameState& state, platform::Platform& platform) const {
  game::PlayState& play = state.play;
  const game::SharedLevel& level = state.sharedLevel.value();
  game::fillLevelData(level, state.levelData);
  play.player.coins = 0;
  play.lives = 3;
  game::resetLevelState(play, state.levelData, false);
  play.levelsStarted = 1;
  play.levelStartTick = platform.tickCount();
  game::showBanner(play, state.registry, state.clock, platform, level.title);
  play.screenState = game::ScreenState::Shared;
}

FrameOutcome SharedPlayMode::frame(GameState& state, platform::Platform& platform) const {
  game::PlayState& play = state.play;
  const FrameStart start = beginFrame(state, platform);
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  game::gameStep(play, state.levelData, state.registry, state.clock, platform);
  // A lost life puts the player back by the game's reset, which names the game's screen.
  play.screenState = game::ScreenState::Shared;
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
  drawHud(play, state.levelData.level, state.shell.hudY, platform);

  // Won: the game would go on to the next level of its list; a shared level is all there is.
  if (play.player.coins >= state.levelData.level.totalCoins) {
    platform.playSound(resources::lookupSound(state.registry, resources::asset::kFinish));
    platform.flipBuffers(kFlipMode);
    return FrameOutcome::ReturnToMenu;
  }
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
