// The program's course: start-up, the main menu's entry, the frame loop that runs one mode
// at a time (app/modes.h), the return to the main menu after game over, and shutdown.
//
// runGame is what main() calls; the frame itself is app/frame.h. Tests drive the same code one frame at a time through
// GameDriver on the headless device.
#pragma once

#include "app/frame_outcome.h"
#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitServiceFailed = 1;

// The resource list the game's pictures and sounds come from, in the data folder.
inline constexpr const char* kResourceListPath = "./data/ressources.txt";

// Start-up: platform services, the screen, the registry, the style sheet and the
// permanent widgets; the main menu's entry follows. False (after shutting the platform down again and writing one
// line naming the failed service to standard error) when a service fails or the screen
// cannot be opened.
bool startUp(GameState& state, platform::Platform& platform);
// The title bar's close button, which startUp makes and the main menu and the editor answer.
inline constexpr const char* kTitleCloseId = "app_close1";
void shutdown(platform::Platform& platform);

// Runs the program to its end and gives the exit code. A quit signal (quit_signals.h) ends
// it after the frame it arrives in. With `edit`, the program starts in the level editor on
// the level `state.editor.document.map` names (its chooser when empty).
int runGame(GameState& state, platform::Platform& platform, bool edit = false);

// Drives the program frame by frame (the frame loop, unrolled for tests and replays).
class GameDriver {
 public:
  GameDriver(GameState& state, platform::Platform& platform) : state_(state), platform_(platform) {}
  // Start-up and the main menu's first entry (with `edit`, the editor's); false when a
  // service failed.
  bool start(bool edit = false);
  // One frame. Returns Quit once the program has shut down; a return to the main menu
  // is carried out before the call returns (and reported as ReturnToMenu).
  FrameOutcome frame();
  // Ends the program between frames as Escape does: the registry's pictures released, the
  // platform shut down. Nothing once it has ended.
  void quit();
  bool running() const { return running_; }

 private:
  GameState& state_;
  platform::Platform& platform_;
  bool running_ = false;
};

}  // namespace tromml::app
