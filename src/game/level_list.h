// The level list: reads "./data/levels/levellist.txt" (a preference file with the group
// "general" holding the number of levels and one group "1", "2", ... per level with its
// "map" and "desc") into the list `levels`, in playing order.
//
// Called at start-up and at every entry into the main menu, before the menu is built.
#pragma once

#include <cstdint>

#include "game/level_types.h"
#include "platform/platform.h"
#include "state/cursor_list.h"

namespace tromml::game {

inline constexpr const char* kLevelListPath = "./data/levels/levellist.txt";

// More levels than this are not read: a list claiming billions of levels must not
// allocate or loop without bound. Far above any real campaign.
// (The fuzz build lowers it, as it lowers the picture size cap, to keep each run quick.)
#ifdef TROMML_MAX_LEVELS
inline constexpr std::int32_t kMaxLevels = TROMML_MAX_LEVELS;
#else
inline constexpr std::int32_t kMaxLevels = 100000;
#endif

// Empties `levels`, appends one entry per level number 1..n (empty texts where the file
// lacks the group or key) and rewinds the cursor so the next level start takes the first.
void loadLevelList(CursorList<LevelEntry>& levels, platform::Platform& platform);

// The reading part of loadLevelList, from the preference file open in the platform
// (`opened` false when the open failed: then every level count reads as 0). Closes the
// preferences. Fuzzers open preference bytes and call this.
void readLevelList(CursorList<LevelEntry>& levels, platform::Platform& platform, bool opened);

}  // namespace tromml::game
