/*
 * The mode is looked up per call, so a screenState change redirects the next frame.
 */
#include "app/frame.h"

#include "app/modes.h"

namespace tromml::app {

FrameOutcome runFrame(GameState& state, platform::Platform& platform) {
  return modeFor(state.screenState).frame(state, platform);
}

}  // namespace tromml::app
