#include "game/game_step.h"

namespace tromml::game {

// The game step arrives with the gameplay; until then a game frame draws nothing.
void gameStep(GameState&, platform::Platform&) {}

}  // namespace tromml::game
