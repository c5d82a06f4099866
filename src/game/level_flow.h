// Level flow: starting levels from the level list, resets, completion, lives, banners.
// Called by the main menu (new game), the frame loop (completion) and the game step
// (death and start pause).
#pragma once

#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::game {

void startNextLevel(GameState& state, platform::Platform& platform);
void resetLevelState(GameState& state, bool full);
void checkLevelComplete(GameState& state, platform::Platform& platform);
void deathAndPause(GameState& state, platform::Platform& platform);
void showBanner(GameState& state, platform::Platform& platform, const std::string& text);

}  // namespace tromml::game
