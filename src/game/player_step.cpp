#include "game/player_step.h"

#include <cmath>
#include <limits>

#include "game/collision.h"
#include "resources/registry.h"

namespace tromml::game {

int roundToPixel(float coordinate) {
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  const double rounded = std::round(static_cast<double>(coordinate));
  if (!(rounded >= kLowest)) return std::numeric_limits<int>::min();  // also NaN
  if (rounded > kHighest) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

const char* pictureOfDirection(std::int32_t direction) {
  if (direction == kRight) return "rtromml";
  if (direction == kLeft) return "ltromml";
  return "stromml";
}

void playerStep(GameState& state, platform::Platform& platform) {
  PlayerState& player = state.player;
  if (timerFires(state, state.lastMoveTick, state.moveIntervalMs)) {
    switch (player.direction) {
      case kDown:
        player.y += kStepLength;
        break;
      case kUp:
        player.y -= kStepLength;
        break;
      case kLeft:
        player.x -= kStepLength;
        break;
      case kRight:
        player.x += kStepLength;
        break;
      default:
        break;
    }
  }
  platform.displayTransparentSprite(resources::lookupResource(state, pictureOfDirection(player.direction)),
                                    roundToPixel(player.x), roundToPixel(player.y));
  collisionStep(state, platform);
}

}  // namespace tromml::game
