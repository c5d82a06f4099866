/*
 * Plays the level open in the editor and goes back there on a win or Escape. Entering copies the
 * document into the play data, so a try runs on the copy. A frame notes the state before the step,
 * plays it with a callback that notes the step taken, and keeps the run after a win.
 */
#include "app/play_test_mode.h"

#include "app/frame_steps.h"
#include "app/makers_run.h"
#include "app/modes.h"
#include "app/single_level.h"
#include "editor/editor_recovery.h"
#include "editor/editor_view.h"
#include "game/level_title.h"

namespace tromml::app {

void PlayTestMode::enter(GameState& state, platform::Platform& platform) const {
  editor::removePalette(state.toolkit, platform);
  state.editor.document.level.endStroke();
  state.editor.input.leftHeld = state.editor.input.rightHeld = false;
  state.editor.document.level.fillLevelData(state.levelData);
  startSingleLevel(state, platform, game::levelTitle(state.editor.document.title), ScreenState::PlayTest);
  // A fresh taker, so that steps of an earlier try do not join this run.
  state.playTestRun = RunTaker{};
}

namespace {

void noteMakersStep(GameState& state, platform::Platform& /*platform*/, const game::StepReport& /*step*/) {
  noteStepTaken(state.playTestRun, state.play, state.clock.frameTick);
}

}  // namespace

FrameOutcome PlayTestMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameStart start = beginFrame(state, platform);
  // The editor's unsaved edits are kept every minute here too.
  editor::recoveryTimer(state.editor, state.clock);
  noteBeforeStep(state.playTestRun, state.play);
  const SingleLevelFrame played = playSingleLevelFrame(state, platform, noteMakersStep);
  if (played == SingleLevelFrame::Quit) return FrameOutcome::Quit;
  if (played == SingleLevelFrame::Won) keepMakersRun(state);
  // Won (the game would go on to the next level) or Escape: back to the editor.
  const bool escape = played == SingleLevelFrame::Playing && platform.keyReleased(platform::key::Escape);
  // Escape counts only while the level is still being played, so a win in the same frame goes
  // first. Both return without endFrame.
  if (played == SingleLevelFrame::Won || escape) {
    if (escape) showFrameNow(platform);
    editorMode().enter(state, platform);
    return FrameOutcome::Continue;
  }
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
