// The main menu and the quit dialog: the four menu buttons, the reactions to clicked
// widget ids, the background picture and the mouse cursor. Called by the main-menu entry
// and the frame loop.
#pragma once

#include "app/frame_outcome.h"
#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

void createMainMenu(gui::Toolkit& toolkit, platform::Platform& platform);
// Quit when the clicked id ends the program; the frame must then stop at once. A new game
// starts a level, so the reactions reach every part of the state.
FrameOutcome reactToClick(GameState& state, platform::Platform& platform);
void drawMainScreen(resources::Registry& registry, FrameClock& clock, platform::Platform& platform);

// The reactions, also usable on their own.
void openQuitDialog(gui::Toolkit& toolkit, Shell& shell, platform::Platform& platform);
void closeQuitDialog(gui::Toolkit& toolkit, platform::Platform& platform);
void startGame(GameState& state, platform::Platform& platform);
void drawCursor(resources::Registry& registry, FrameClock& clock, platform::Platform& platform);

}  // namespace tromml::app
