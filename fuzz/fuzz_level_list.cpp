// The preference file as the level list reads it: the bytes opened as preferences, then
// the game's own level list reader ("general" / "levels", then "map" and "desc" of each
// numbered group, with the game's cap on the number of levels).
#include "fuzz_platform.h"
#include "game/level_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  static CursorList<game::LevelEntry> levels;
  const bool opened = pf.openPreferenceBytes(fuzz::inputBytes(data, size));
  // Keys before the first group, and a text read as a number, belong to the reader too.
  pf.selectPreferenceGroup("");
  pf.readPreferenceInteger("map", 0);
  game::readLevelList(levels, pf, opened);
  return 0;
}
