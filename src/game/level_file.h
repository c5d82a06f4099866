// Level files: the binary level below "./data/levels/" read into the game state's header
// record `level`, the value list `levelValues` and the object list `levelObjects`.
//
// Layout (little-endian): a float and four numbers that nothing uses, the value count,
// the object count and one more unused number (32 bytes); then the values (4 bytes each);
// then the object records: number, text ended by a zero byte, LF, CR or CR LF, then x, y,
// kind, one byte and the screen.
//
// Called by the level start (clearLevel, then loadLevel) and by the return to the main
// menu (clearLevel). Tests and fuzzers feed bytes through loadLevelFromFile.
#pragma once

#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::game {

inline constexpr const char* kLevelFolder = "./data/levels/";

// True when the level name may be opened: it has no ".." path component, which would
// reach (and create files) outside the levels folder.
bool isSafeLevelName(const std::string& name);

// Opens "./data/levels/" + name for update (a missing file in an existing folder is then
// created empty) and loads it with loadLevelFromFile. A name that cannot be opened, or is
// refused by isSafeLevelName, loads as an empty level: header all zeros, nothing appended.
void loadLevel(GameState& state, platform::Platform& platform, const std::string& name);

// Reads one level from an open file (which stays open): overwrites `level`, appends the
// values and objects after what the lists hold, and counts the coins of `levelObjects`
// into `level.totalCoins`. Bytes past the end read as zeros, so a record cut short is
// loaded with zero fields; but a value or record is only begun while a byte is left, so
// counts far beyond the data stop at the end of the file. Negative counts read nothing.
void loadLevelFromFile(GameState& state, platform::Platform& platform, platform::FileHandle file);

// Empties `levelValues` and `levelObjects`; `level` keeps the last header.
void clearLevel(GameState& state);

}  // namespace tromml::game
