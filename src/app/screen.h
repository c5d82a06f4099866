// Which screen the program shows: the main menu, a level being played, the level editor or
// one of the single levels (a play-test, a shared level, a race). The mode that runs it decides what each frame does
// (app/modes.h). Shown and recorded by the words a game has always used for them.
#pragma once

#include <cstdint>
#include <ostream>

namespace tromml::app {

enum class ScreenState : std::int32_t {
  MainScreen,
  Game,
  Editor,    // the level editor
  PlayTest,  // the level being edited, played by the game's rules
  Shared,    // a shared level (--play, a link), played by the game's rules
  Race,      // a shared level raced against a run's ghost (--play CHALLENGE, --race)
};
inline constexpr ScreenState kMainScreen = ScreenState::MainScreen;
inline constexpr ScreenState kGameScreen = ScreenState::Game;

inline const char* screenStateName(ScreenState state) {
  switch (state) {
    case ScreenState::Game:
      return "game";
    case ScreenState::Editor:
      return "editor";
    case ScreenState::PlayTest:
      return "playtest";
    case ScreenState::Shared:
      return "shared";
    case ScreenState::Race:
      return "race";
    case ScreenState::MainScreen:
      break;
  }
  return "mainscreen";
}

inline std::ostream& operator<<(std::ostream& out, ScreenState state) { return out << screenStateName(state); }

}  // namespace tromml::app
