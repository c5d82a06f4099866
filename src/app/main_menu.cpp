#include "app/main_menu.h"

namespace tromml::app {

// Placeholders until the menu is built.
void createMainMenu(GameState&, platform::Platform&) {}
FrameOutcome reactToClick(GameState&, platform::Platform&) { return FrameOutcome::Continue; }
void drawMainScreen(GameState&, platform::Platform&) {}
void drawCursor(GameState&, platform::Platform&) {}

}  // namespace tromml::app
