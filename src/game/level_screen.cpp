#include "game/level_screen.h"

#include <cstddef>

#include "game/screen_index.h"
#include "resources/registry.h"

namespace tromml::game {

const char* pictureOfKind(std::int32_t kind) {
  switch (kind) {
    case kGround:
      return "boden1";
    case kCoin:
      return "coin";
    case kGrass:
      return "grass";
    case kGrassRight:
      return "grassr";
    default:
      return nullptr;
  }
}

void drawLevelScreen(GameState& state, platform::Platform& platform) {
  const auto objects = state.levelObjects.begin();
  for (const std::size_t position : objectsOnScreen(state.objectsByScreen, state.levelObjects, state.screenIndex)) {
    const LevelObject& object = objects[static_cast<std::ptrdiff_t>(position)];
    const char* picture = pictureOfKind(object.kind);
    if (picture == nullptr) continue;
    platform.displayTransparentSprite(resources::lookupResource(state, picture), object.x, object.y);
  }
}

}  // namespace tromml::game
