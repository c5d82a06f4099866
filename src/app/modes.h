// The program's modes, one for each screen the program can show. Called by the game driver
// and the frame.
#pragma once

#include "app/mode.h"
#include "app/screen.h"

namespace tromml::app {

const Mode& mainMenuMode();
const Mode& gameMode();
const Mode& editorMode();
const Mode& playTestMode();
const Mode& sharedPlayMode();
const Mode& raceMode();
// The mode that runs the screen the program shows.
const Mode& modeFor(ScreenState screen);

}  // namespace tromml::app
