#include "app/play_test_mode.h"

#include "app/frame_steps.h"
#include "app/hud.h"
#include "app/modes.h"
#include "editor/editor_view.h"
#include "game/game_step.h"
#include "game/level_file.h"
#include "game/level_flow.h"
#include "platform/text.h"

namespace tromml::app {

void PlayTestMode::enter(GameState& state, platform::Platform& platform) const {
  game::PlayState& play = state.play;
  editor::removePalette(state.toolkit, platform);
  state.editor.level.endStroke();
  state.editor.leftHeld = state.editor.rightHeld = false;
  state.editor.level.fillLevelData(state.levelData);
  play.player.coins = 0;
  play.lives = 3;
  game::resetLevelState(play, state.levelData, false);
  play.levelsStarted = 1;
  play.levelStartTick = platform.tickCount();
  game::showBanner(play, state.registry, state.clock, platform, platform::stringField(state.editor.title, 1, "\\n"));
  play.screenState = game::ScreenState::PlayTest;
}

FrameOutcome PlayTestMode::frame(GameState& state, platform::Platform& platform) const {
  game::PlayState& play = state.play;
  const FrameStart start = beginFrame(state, platform);
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  game::gameStep(play, state.levelData, state.registry, state.clock, platform);
  // A lost life puts the player back by the game's reset, which names the game's screen.
  play.screenState = game::ScreenState::PlayTest;
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
  drawHud(play, state.levelData.level, state.shell.hudY, platform);

  // Won: the game would go on to the next level; the play-test goes back to the editor.
  if (play.player.coins >= state.levelData.level.totalCoins) {
    platform.playSound(resources::lookupSound(state.registry, "finish"));
    platform.flipBuffers(1);
    editorMode().enter(state, platform);
    return FrameOutcome::Continue;
  }
  if (platform.keyReleased(platform::key::Escape)) {
    platform.flipBuffers(1);
    editorMode().enter(state, platform);
    return FrameOutcome::Continue;
  }
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
