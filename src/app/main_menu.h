// The main menu and the quit dialog: the four menu buttons, the reactions to clicked
// widget ids, the background picture and the mouse cursor. Called by the main-menu entry
// and the frame loop.
#pragma once

#include "app/frame_outcome.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::app {

void createMainMenu(GameState& state, platform::Platform& platform);
// Quit when the clicked id ends the program; the frame must then stop at once.
FrameOutcome reactToClick(GameState& state, platform::Platform& platform);
void drawMainScreen(GameState& state, platform::Platform& platform);

// The reactions, also usable on their own.
void openQuitDialog(GameState& state, platform::Platform& platform);
void closeQuitDialog(GameState& state, platform::Platform& platform);
void startGame(GameState& state, platform::Platform& platform);
void drawCursor(GameState& state, platform::Platform& platform);

}  // namespace tromml::app
