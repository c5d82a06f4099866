// Level files: the bytes as an open file through the level loader, then indexed by screen
// as a level start does.
#include "fuzz_platform.h"
#include "game/level_file.h"
#include "game/objects_by_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  static game::LevelData level;
  game::clearLevel(level);
  const platform::FileHandle file = pf.openMemoryFile(fuzz::inputBytes(data, size));
  game::loadLevelFromFile(level, pf, file);
  pf.closeFile(file);
  game::rebuildObjectsByScreen(level.objectsByScreen, level.levelObjects);
  return 0;
}
