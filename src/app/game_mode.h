// The game's mode: its entry (a new game, from the main menu's "F1 NEW GAME") and its frame,
// a level being played.
#pragma once

#include "app/mode.h"

namespace tromml::app {

class GameMode final : public Mode {
 public:
  // Starts the first level of the level list, unless a level was started already.
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

// What a won level means in the game: the finish sound, and the next level of the list.
void finishLevel(GameState& state, platform::Platform& platform);

}  // namespace tromml::app
