// The binary level file as the compiler writes and reads it, in the game's layout
// (src/game/level_layout.h): a header with only the object count, no values, then one
// record per object.
//
// Used by tools/levelc.cpp and the tool tests; the game reads these files with its own
// loader (src/game/level_file.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/level_map.h"

namespace tromml::tools {

// The level file holding these objects in this order. Each record is numbered from 1 and
// carries its kind's name ("ground", "coin", ...) as its text; the game ignores both.
std::vector<std::uint8_t> encodeLevel(const std::vector<MapObject>& objects);

// The objects of a level file, read as the game reads them: bytes past the end are zeros,
// and a value or record is only begun while a byte is left. The header's unused numbers,
// the values, the record numbers, texts and bytes are dropped.
std::vector<MapObject> decodeLevel(std::span<const std::uint8_t> bytes);

}  // namespace tromml::tools
