// A shared level played on its own (--play, a link to the page): its title as the banner,
// the game's step, rules, sounds and heads-up display, and three lives. Winning, or
// Escape after game over, goes back to the main menu, whose new game plays it again;
// Escape otherwise quits as in the game. Nothing of the level list or the data folder is
// read for the level or written.
#pragma once

#include "app/mode.h"

namespace tromml::app {

class SharedPlayMode final : public Mode {
 public:
  // Starts the shared level (GameState::sharedLevel) as a level start does.
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

}  // namespace tromml::app
