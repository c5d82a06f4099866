// Level files: the bytes as an open file through the level loader, then indexed by screen
// as a level start does.
#include "fuzz_platform.h"
#include "game/level_file.h"
#include "game/objects_by_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  static GameState state;
  game::clearLevel(state.levelData);
  const platform::FileHandle file = pf.openMemoryFile(fuzz::inputBytes(data, size));
  game::loadLevelFromFile(state.levelData, pf, file);
  pf.closeFile(file);
  game::rebuildObjectsByScreen(state.levelData.objectsByScreen, state.levelData.levelObjects);
  return 0;
}
