/*
 * Rebuilds the loaded level from memory: old lists are emptied before the new contents are copied
 * in, and the screen index follows once the objects stand.
 */
#include "game/level_fill.h"

#include "game/level_file.h"

namespace tromml::game {

void fillLevel(LevelData& data, const LevelHeader& header, std::span<const std::int32_t> values, std::size_t count,
               const std::function<const LevelObject&(std::size_t)>& objectAt) {
  clearLevel(data);
  data.level = header;
  // valueCount stays as `header` gives it, whatever the size of `values`.
  data.level.objectCount = static_cast<std::int32_t>(count);
  for (const std::int32_t value : values) data.levelValues.add() = value;
  data.levelObjects.reset();
  const std::span<LevelObject> added = data.levelObjects.addMany(count);
  std::int32_t coins = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Copied before the next call, so objectAt may return the same object refilled each time.
    added[i] = objectAt(i);
    if (isCoin(added[i].kind)) ++coins;
  }
  data.level.totalCoins = coins;
  rebuildObjectsByScreen(data.objectsByScreen, data.levelObjects);
}

}  // namespace tromml::game
