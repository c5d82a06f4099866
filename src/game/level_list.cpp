#include "game/level_list.h"

#include <string>

#include "platform/stderr_report.h"

namespace tromml::game {

void loadLevelList(CursorList<LevelEntry>& levels, platform::Platform& platform) {
  readLevelList(levels, platform, platform.openPreferences(kLevelListPath));
}

void readLevelList(CursorList<LevelEntry>& levels, platform::Platform& platform, bool opened) {
  levels.clear();

  std::int32_t levelCount = 0;
  if (opened) {
    platform.selectPreferenceGroup("general");
    levelCount = platform.readPreferenceInteger("levels", 0);
  }
  if (levelCount > kMaxLevels) {
    platform::reportRefused(std::string(kLevelListPath) + ": " + std::to_string(levelCount) +
                            " levels listed, only the first " + std::to_string(kMaxLevels) + " are read");
    levelCount = kMaxLevels;
  }

  for (std::int32_t i = 1; i <= levelCount; ++i) {
    // The entry is appended whether or not the group exists; a missing group reads as
    // defaults, so its level is an empty one.
    platform.selectPreferenceGroup(platform::numberToText(i));
    LevelEntry& entry = levels.add();
    entry.map = platform.readPreferenceString("map", "");
    entry.desc = platform.readPreferenceString("desc", "");
  }

  platform.closePreferences();  // also after a failed open: harmless then
  levels.reset();
}

}  // namespace tromml::game
