// The preference file as the level list reads it: "general" / "levels", then "map" and
// "desc" of each numbered group, with the game's cap on the number of levels.
#include <algorithm>
#include <string>

#include "fuzz_platform.h"
#include "game/level_list.h"
#include "platform/preferences.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  static platform::Preferences preferences;
  if (!preferences.openPreferenceBytes(fuzz::inputBytes(data, size))) return 0;
  preferences.selectPreferenceGroup("general");
  const std::int32_t levelCount = std::min(preferences.readPreferenceInteger("levels", 0), game::kMaxLevels);
  for (std::int32_t i = 1; i <= levelCount; ++i) {
    preferences.selectPreferenceGroup(platform::numberToText(i));
    preferences.readPreferenceString("map", "");
    preferences.readPreferenceString("desc", "");
  }
  // Keys before the first group, and a text read as a number, belong to the reader too.
  preferences.selectPreferenceGroup("");
  preferences.readPreferenceInteger("map", 0);
  preferences.closePreferences();
  return 0;
}
