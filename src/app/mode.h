// A mode of the program: the top loop runs one at a time (app/game_driver.h). A mode has one
// entry, the only place that sets up and resets what the mode owns, and one frame.
//
// Adding a mode: a file of its own with a class derived from Mode, and its row in modeFor
// (app/modes.cpp). The steps every frame shares are in app/frame_steps.h.
#pragma once

#include "app/frame_outcome.h"
#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

class Mode {
 public:
  virtual ~Mode() = default;
  // Sets up and resets what the mode owns and makes it the mode the next frame runs.
  virtual void enter(GameState& state, platform::Platform& platform) const = 0;
  // One frame of the mode, from the frame's tick to the test of Escape.
  virtual FrameOutcome frame(GameState& state, platform::Platform& platform) const = 0;
};

}  // namespace tromml::app
