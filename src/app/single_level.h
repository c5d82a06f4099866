// One level played by the game's rules outside the level list: the editor's play-test and a
// shared level. Both start it as a level start does, with three lives and the title as the
// banner, and play it with the game's step and heads-up display; each mode decides what
// winning and Escape mean.
#pragma once

#include <string>

#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

// Starts the level already in state.levelData on the screen the mode shows it under.
void startSingleLevel(GameState& state, platform::Platform& platform, const std::string& title, ScreenState screen);

enum class SingleLevelFrame { Playing, Won, Quit };

// One frame's play after beginFrame: clear, the game step, the widgets and the heads-up
// display. Won when every coin is taken: the finish sound has started and the frame is on
// show. Quit when the close button was clicked.
SingleLevelFrame playSingleLevelFrame(GameState& state, platform::Platform& platform);

}  // namespace tromml::app
