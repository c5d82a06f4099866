// The main menu's mode: its entry (at start-up and after every game over) and its frame.
#pragma once

#include "app/mode.h"

namespace tromml::app {

class MainMenuMode final : public Mode {
 public:
  // Everything a game changed is reset here, so the menu shows no coins, three lives and the
  // level list at its first level; then the menu's buttons are made.
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

}  // namespace tromml::app
