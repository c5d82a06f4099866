/*
 * Hands out one constant object for each mode and picks it by screen. Each object is made on the
 * first call and lasts until the program ends, so callers may keep the reference. Since it is
 * shared and const, what changes during a mode belongs in GameState.
 */
#include "app/modes.h"

#include "app/editor_mode.h"
#include "app/game_mode.h"
#include "app/main_menu_mode.h"
#include "app/play_test_mode.h"
#include "app/race_mode.h"
#include "app/shared_play_mode.h"

namespace tromml::app {

const Mode& mainMenuMode() {
  static const MainMenuMode mode;
  return mode;
}

const Mode& gameMode() {
  static const GameMode mode;
  return mode;
}

const Mode& editorMode() {
  static const EditorMode mode;
  return mode;
}

const Mode& playTestMode() {
  static const PlayTestMode mode;
  return mode;
}

const Mode& sharedPlayMode() {
  static const SharedPlayMode mode;
  return mode;
}

const Mode& raceMode() {
  static const RaceMode mode;
  return mode;
}

const Mode& modeFor(ScreenState screen) {
  switch (screen) {
    case ScreenState::MainScreen:
      return mainMenuMode();
    case ScreenState::Game:
      return gameMode();
    case ScreenState::Editor:
      return editorMode();
    case ScreenState::PlayTest:
      return playTestMode();
    case ScreenState::Shared:
      return sharedPlayMode();
    case ScreenState::Race:
      return raceMode();
  }
  // Reached only with a value outside the cases above.
  return mainMenuMode();
}

}  // namespace tromml::app
