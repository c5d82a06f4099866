/*
 * Draws one screen by looking up each object's picture in the kKnownKinds table, so a kind added
 * there is drawn without a change here.
 */
#include "game/level_screen.h"

#include <cstddef>

namespace tromml::game {

const char* pictureOfKind(std::int32_t kind) {
  const KnownKind* known = knownKind(kind);
  return known != nullptr ? known->picture : nullptr;
}

void drawLevelScreen(LevelData& levelData, std::int32_t screenIndex, resources::Registry& registry, FrameClock& clock,
                     platform::Platform& platform) {
  const auto objects = levelData.levelObjects.begin();
  for (const std::size_t position : objectsOnScreen(levelData.objectsByScreen, levelData.levelObjects, screenIndex)) {
    // The position counts from the level's first object, not the screen's.
    const LevelObject& object = objects[static_cast<std::ptrdiff_t>(position)];
    const char* picture = pictureOfKind(object.kind);
    // A level may hold kinds outside the table, such as 15; they are skipped before the sprite
    // lookup.
    if (picture == nullptr) continue;
    platform.displayTransparentSprite(resources::lookupSprite(registry, clock, picture), object.x, object.y);
  }
}

}  // namespace tromml::game
