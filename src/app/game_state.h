// GameState: all of the game's state, one record per subsystem. main() owns it and hands
// each operation the records it works on; only the program's course (start-up, the frame,
// the main-menu entry) and the menu's new game, which touch every subsystem, take it whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/race.h"
#include "app/run_taker.h"
#include "app/screen.h"
#include "editor/editor_state.h"
#include "game/level_data.h"
#include "game/play_state.h"
#include "game/share_code.h"
#include "gui/widget.h"
#include "platform/types.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml {

// The shell's own marks: the colour the next frame clears with, the heads-up display's
// running line and the quit dialog's origin.
struct Shell {
  platform::Colour clearColour = 0;
  std::int32_t hudY = 0;
  std::int32_t dialogX = 0;
  std::int32_t dialogY = 0;
};

// The keys held and the pointer with its buttons, as a frame saw them.
struct InputSeen {
  std::array<bool, platform::kKeyCount> keys{};
  int x = 0;
  int y = 0;
  std::array<bool, 3> buttons{};
  bool operator==(const InputSeen&) const = default;
};

struct GameState {
  FrameClock clock;  // the frame's tick and the next due timer
  Shell shell;
  app::ScreenState screenState = app::ScreenState::MainScreen;  // the screen shown: its mode runs the frame
  game::PlayState play;                                         // the player, lives, the level list
  game::LevelData levelData;                                    // the loaded level and its objects
  resources::Registry registry;                                 // pictures and sounds by name
  gui::Toolkit toolkit;        // the widgets, the style colours, the click of the frame
  editor::EditorState editor;  // the level editor and the level it edits
  InputSeen lastInput;         // what the editor's last frame saw, to tell a frame that saw nothing new
  // The shared level the program plays (--play, a link): the menu's new game plays it in
  // place of the level list. Empty: the level list is played.
  std::optional<game::SharedLevel> sharedLevel;
  // The race the shared level is played as (--play with a challenge, --race): a ghost, the
  // race's clock, and the player's run as a new challenge at the win. Empty: no race.
  std::optional<app::Race> race;
  // The editor's play-test's run, kept as the maker's best run when it wins.
  app::RunTaker playTestRun;
  // Whether won runs are kept as the player's best (app/best_runs.h): not in a replay, which
  // writes none of the player's files.
  bool keepsRuns = true;
};

}  // namespace tromml
