// Level files: the binary level below "./data/levels/" read into the loaded level's header
// record `level`, the value list `levelValues` and the object list `levelObjects`.
//
// The file's layout is game/level_layout.h.
//
// Called by the level start (clearLevel, then loadLevel) and by the return to the main
// menu (clearLevel). Tests and fuzzers feed bytes through loadLevelFromFile.
#pragma once

#include <cstdint>
#include <string>

#include "game/level_data.h"
#include "platform/platform.h"

namespace tromml::game {

inline constexpr const char* kLevelFolder = "./data/levels/";

// The largest level file that is loaded: a level of a million objects takes about 25 MB,
// and loading costs at most about one and a half times the file's size in objects. A
// larger file is refused whole (a line on stderr) and plays as an empty level.
inline constexpr std::int64_t kMaxLevelFileBytes = std::int64_t{64} << 20;

// Opens "./data/levels/" + name for update and loads it with loadLevelFromFile. A name
// with folder parts, ".." among them, is opened in that folder; a missing file is created
// empty, but only in an existing folder it names without ".." (the file table refuses the
// rest with a line on stderr). A name that cannot be opened or names a file over
// kMaxLevelFileBytes loads as an empty level: header all zeros, nothing appended.
void loadLevel(LevelData& levelData, platform::Platform& platform, const std::string& name);

// Reads one level from an open file (which stays open): overwrites `level`, appends the
// values and objects after what the lists hold, and counts the coins of `levelObjects`
// into `level.totalCoins`. Bytes past the end read as zeros, so a record cut short is
// loaded with zero fields; but a value or record is only begun while a byte is left, so
// counts far beyond the data stop at the end of the file. Negative counts read nothing,
// and no more values or records are read than a file of kMaxLevelFileBytes could hold.
void loadLevelFromFile(LevelData& levelData, platform::Platform& platform, platform::FileHandle file);

// Empties `levelValues` and `levelObjects`; `level` keeps the last header.
void clearLevel(LevelData& levelData);

}  // namespace tromml::game
