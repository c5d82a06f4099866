// The style sheet: the five colours every widget is drawn in. Read once at start-up.
#pragma once

#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::gui {

void loadStyleSheet(GameState& state, platform::Platform& platform, const std::string& path);

}  // namespace tromml::gui
