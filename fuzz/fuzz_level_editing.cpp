// Level files as the editor opens and saves them: the bytes opened for editing must save
// back unchanged; after an erase and a placement, the game's own level loader must read the
// saved file as the objects the editor holds; and undoing both must give the first bytes
// again.
#include <cstdlib>

#include "editor/editor_level.h"
#include "fuzz_platform.h"
#include "game/level_file.h"

namespace {

// The game's loader reads the saved bytes as the objects the editor holds.
bool gameLoadsTheSameObjects(const std::vector<std::uint8_t>& saved,
                             const std::vector<tromml::game::SourcedObject>& held) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  static game::LevelData loaded;
  game::clearLevel(loaded);
  const platform::FileHandle file = pf.openMemoryFile(saved);
  game::loadLevelFromFile(loaded, pf, file);
  pf.closeFile(file);
  if (loaded.levelObjects.count() != held.size()) return false;
  std::size_t i = 0;
  for (const game::LevelObject& x : loaded.levelObjects) {
    const game::LevelObject& y = held[i++].object;
    if (x.objectNumber != y.objectNumber || !(x.objectText == y.objectText) || x.x != y.x || x.y != y.y ||
        x.kind != y.kind || x.objectByte != y.objectByte || x.screen != y.screen) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  const std::vector<std::uint8_t> bytes(data, data + size);
  editor::EditorLevel level;
  level.open(bytes);
  if (level.fileBytes() != bytes) std::abort();

  if (!level.objects().empty()) {
    const game::LevelObject& first = level.objects().front().object;
    level.eraseAt({first.screen, 0, 0}, first.x, first.y);
  }
  level.place({0, 5, 5}, game::kCoin);
  if (!gameLoadsTheSameObjects(level.fileBytes(), level.objects())) std::abort();

  while (level.undo()) {
  }
  if (level.fileBytes() != bytes) std::abort();
  return 0;
}
