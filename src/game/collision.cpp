#include "game/collision.h"

#include <cstddef>

#include "game/player_step.h"
#include "resources/default_assets.h"

namespace tromml::game {

namespace {

// The object's area is the union of the ground tile's and the coin's opaque pixels; the
// coin's shape is tried only when the ground's misses. Every test asks the registry
// afresh, as all drawing does.
bool touches(resources::Registry& registry, FrameClock& clock, platform::Platform& platform, int px, int py,
             const LevelObject& object) {
  if (platform.spritePixelCollision(resources::lookupSprite(registry, clock, resources::asset::kPlayerFront), px, py,
                                    resources::lookupSprite(registry, clock, resources::asset::kGround), object.x,
                                    object.y)) {
    return true;
  }
  return platform.spritePixelCollision(resources::lookupSprite(registry, clock, resources::asset::kPlayerFront), px, py,
                                       resources::lookupSprite(registry, clock, resources::asset::kCoin), object.x,
                                       object.y);
}

}  // namespace

void collisionStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                   platform::Platform& platform) {
  if (touchTest(play, levelData, registry, clock, platform) == kTouchedGround) play.playerDead = 1;
}

std::int32_t touchTest(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                       platform::Platform& platform) {
  const int px = roundToPixel(play.player.x);
  const int py = roundToPixel(play.player.y);
  for (const std::size_t position :
       objectsOnScreen(levelData.objectsByScreen, levelData.levelObjects, play.screenIndex)) {
    const LevelObject& object = levelData.levelObjects.begin()[static_cast<std::ptrdiff_t>(position)];
    if (!touches(registry, clock, platform, px, py, object)) continue;
    if (isSolid(object.kind)) return kTouchedGround;
    if (!isCoin(object.kind)) continue;  // the other kinds are touched to no effect
    platform.playSound(resources::lookupSound(registry, resources::asset::kEat));
    removeIndexedObject(levelData.objectsByScreen, levelData.levelObjects, position);
    play.player.coins += 1;
    return kCollectedCoin;
  }
  return kTouchedNothing;
}

}  // namespace tromml::game
