#include "game/level_flow.h"

namespace tromml::game {

// The level flow arrives with the gameplay; until then these do nothing.
void startNextLevel(GameState&, platform::Platform&) {}
void resetLevelState(GameState&, bool) {}
void checkLevelComplete(GameState&, platform::Platform&) {}
void deathAndPause(GameState&, platform::Platform&) {}
void showBanner(GameState&, platform::Platform&, const std::string&) {}

}  // namespace tromml::game
