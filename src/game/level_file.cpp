#include "game/level_file.h"

#include <cstdint>

namespace tromml::game {

bool isSafeLevelName(const std::string& name) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::size_t end = slash == std::string::npos ? name.size() : slash;
    if (name.compare(start, end - start, "..") == 0) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

void loadLevel(GameState& state, platform::Platform& platform, const std::string& name) {
  // A refused name reads like a file that failed to open: every read of handle 0 gives 0.
  const platform::FileHandle file =
      isSafeLevelName(name) ? platform.openFileForUpdate(kLevelFolder + name) : 0;
  loadLevelFromFile(state, platform, file);
  platform.closeFile(file);
}

void loadLevelFromFile(GameState& state, platform::Platform& platform, platform::FileHandle file) {
  LevelHeader& header = state.level;
  header.headerReal = platform.readFloat(file);
  header.headerNumber1 = platform.readInt32(file);
  header.headerNumber2 = platform.readInt32(file);
  header.headerNumber3 = platform.readInt32(file);
  header.headerNumber4 = platform.readInt32(file);
  header.valueCount = platform.readInt32(file);
  header.objectCount = platform.readInt32(file);
  header.headerNumber5 = platform.readInt32(file);

  // Each value and record is begun only while a byte is left: a count beyond the data
  // stops at the end of the file, while a last record cut short still loads, its missing
  // fields read as zeros.
  for (std::int32_t i = 0; i < header.valueCount && !platform.endOfFile(file); ++i) {
    state.levelValues.add() = platform.readInt32(file);
  }
  for (std::int32_t i = 0; i < header.objectCount && !platform.endOfFile(file); ++i) {
    LevelObject& object = state.levelObjects.add();
    object.objectNumber = platform.readInt32(file);
    object.objectText = platform.readLine(file);
    object.x = platform.readInt32(file);
    object.y = platform.readInt32(file);
    object.kind = platform.readInt32(file);
    object.objectByte = platform.readByte(file);
    object.screen = platform.readInt32(file);
  }

  header.totalCoins = 0;
  for (const LevelObject& object : state.levelObjects) {
    if (object.kind == kCoin) ++header.totalCoins;
  }
}

void clearLevel(GameState& state) {
  state.levelValues.clear();
  state.levelObjects.clear();
}

}  // namespace tromml::game
