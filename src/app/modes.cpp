#include "app/modes.h"

#include "app/game_mode.h"
#include "app/main_menu_mode.h"

namespace tromml::app {

const Mode& mainMenuMode() {
  static const MainMenuMode mode;
  return mode;
}

const Mode& gameMode() {
  static const GameMode mode;
  return mode;
}

const Mode& modeFor(game::ScreenState screen) {
  switch (screen) {
    case game::ScreenState::MainScreen:
      return mainMenuMode();
    case game::ScreenState::Game:
      return gameMode();
  }
  return mainMenuMode();
}

}  // namespace tromml::app
