// The race: a shared level played by the game's rules, as the shared level's mode plays it,
// with the ghost of a checked run (Tromml's picture see-through, where the run stood at the
// same time since the level's start, touching nothing) and the race's clock beside the
// heads-up display: the time since the level's start and the run's time. Every step the
// player takes is taken down; at the win the player's time is set against the run's, and
// the player's run, checked, is printed on stdout as a new challenge's link and put into the
// clipboard (the page shows it with a button that copies it, platform/race_link.h). Then,
// after a pause, back to the main menu, whose new game races again.
#pragma once

#include "app/mode.h"

namespace tromml::app {

class RaceMode final : public Mode {
 public:
  // Starts the shared level (GameState::sharedLevel) for the race (GameState::race).
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

}  // namespace tromml::app
