#include "game/collision.h"

#include <cstddef>

#include "game/player_step.h"
#include "game/screen_index.h"
#include "resources/registry.h"

namespace tromml::game {

namespace {

// The object's area is the union of the ground tile's and the coin's opaque pixels; the
// coin's shape is tried only when the ground's misses. Every test asks the registry
// afresh, as all drawing does.
bool touches(GameState& state, platform::Platform& platform, int px, int py, const LevelObject& object) {
  if (platform.spritePixelCollision(resources::lookupResource(state, "stromml"), px, py,
                                    resources::lookupResource(state, "boden1"), object.x, object.y)) {
    return true;
  }
  return platform.spritePixelCollision(resources::lookupResource(state, "stromml"), px, py,
                                       resources::lookupResource(state, "coin"), object.x, object.y);
}

}  // namespace

void collisionStep(GameState& state, platform::Platform& platform) {
  if (touchTest(state, platform) == kTouchedGround) state.playerDead = 1;
}

std::int32_t touchTest(GameState& state, platform::Platform& platform) {
  const int px = roundToPixel(state.player.x);
  const int py = roundToPixel(state.player.y);
  for (const std::size_t position : objectsOnScreen(state.objectsByScreen, state.levelObjects, state.screenIndex)) {
    const LevelObject& object = state.levelObjects.begin()[static_cast<std::ptrdiff_t>(position)];
    if (!touches(state, platform, px, py, object)) continue;
    if (object.kind == kGround) return kTouchedGround;
    if (object.kind != kCoin) continue;  // grass and other kinds are touched to no effect
    platform.playSound(resources::lookupResource(state, "eat"));
    removeIndexedObject(state.objectsByScreen, state.levelObjects, position);
    state.player.coins += 1;
    return kCollectedCoin;
  }
  return kTouchedNothing;
}

}  // namespace tromml::game
