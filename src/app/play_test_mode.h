// The editor's play-test: the level being edited played with the game's own step, rules,
// banner, lives, sounds and heads-up display. Escape, winning the level or Escape after
// game over go back to the editor, which keeps every unsaved edit and its undo history.
// The maker's steps are taken down, and a won play-test keeps its run as the level's best
// when it is the fastest (app/makers_run.h).
#pragma once

#include "app/mode.h"

namespace tromml::app {

class PlayTestMode final : public Mode {
 public:
  // Starts the edited level as a level start does: three lives, its title as the banner.
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

}  // namespace tromml::app
