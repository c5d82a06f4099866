#include "app/shared_play_mode.h"

#include "app/frame_steps.h"
#include "app/single_level.h"
#include "game/share_code.h"

namespace tromml::app {

void SharedPlayMode::enter(GameState& state, platform::Platform& platform) const {
  const game::SharedLevel& level = state.sharedLevel.value();
  game::fillLevelData(level, state.levelData);
  startSingleLevel(state, platform, level.title, ScreenState::Shared);
}

FrameOutcome SharedPlayMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameStart start = beginFrame(state, platform);
  switch (playSingleLevelFrame(state, platform)) {
    case SingleLevelFrame::Quit:
      return FrameOutcome::Quit;
    case SingleLevelFrame::Won:
      // The game would go on to the next level of its list; a shared level is all there is.
      return FrameOutcome::ReturnToMenu;
    case SingleLevelFrame::Playing:
      break;
  }
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
