/*
 * Moves the player when the step timer fires, draws the player and then runs the collision step.
 * Drawing and collision run on each call, whether or not the player moved. The position stays a
 * float and is rounded only for drawing.
 */
#include "game/player_step.h"

#include <cmath>
#include <limits>

#include "game/collision.h"
#include "resources/default_assets.h"

namespace tromml::game {

int roundToPixel(float coordinate) {
  // The limits are compared as doubles, which hold both exactly; a float cannot hold the highest
  // int, and converting an out-of-range value to int would be undefined.
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  const double rounded = std::round(static_cast<double>(coordinate));
  if (!(rounded >= kLowest)) return std::numeric_limits<int>::min();  // also NaN
  if (rounded > kHighest) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

const char* pictureOfDirection(Direction direction) {
  if (direction == Direction::Right) return resources::asset::kPlayerRight;
  if (direction == Direction::Left) return resources::asset::kPlayerLeft;
  return resources::asset::kPlayerFront;
}

void playerStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                platform::Platform& platform) {
  PlayerState& player = play.player;
  if (timerFires(clock, play.lastMoveTick, play.moveIntervalMs)) {
    switch (player.direction) {
      case Direction::Down:
        player.y += kStepLength;
        break;
      case Direction::Up:
        player.y -= kStepLength;
        break;
      case Direction::Left:
        player.x -= kStepLength;
        break;
      case Direction::Right:
        player.x += kStepLength;
        break;
      // Idle, and the zero a fresh PlayerState starts with, take no step.
      default:
        break;
    }
  }
  platform.displayTransparentSprite(resources::lookupSprite(registry, clock, pictureOfDirection(player.direction)),
                                    roundToPixel(player.x), roundToPixel(player.y));
  collisionStep(play, levelData, registry, clock, platform);
}

}  // namespace tromml::game
