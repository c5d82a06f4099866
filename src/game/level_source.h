// A level file kept with its bytes, so that saving writes back what was not changed.
//
// The editor opens a level with readLevelSource: the objects come out as the game's loader
// reads them, each with the place of its record in the file. writeLevelSource then writes
// the level with the header numbers, the values, the bytes of every record that is still
// there (its number, its text and the end of its text as they were, unknown kinds too) and
// whatever followed the last record, and encodes only the records the editor made. A
// level saved without a change is the same bytes.
//
// Called by the level editor (open, save); the game loads levels with level_file.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/level_types.h"

namespace tromml::game {

// One object with the record it came from: bytes [offset, offset + size) of the file.
// size 0 for an object the file did not hold.
struct SourcedObject {
  LevelObject object;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

struct LevelSource {
  std::vector<std::uint8_t> bytes;  // the file as it was read
  LevelHeader header;
  std::vector<std::int32_t> values;
  std::size_t valuesEnd = 0;  // where the values end in bytes (or bytes.size())
  bool valuesWhole = true;    // false when the file ended before the values did
  std::size_t loadedObjects = 0;
  std::size_t recordsEnd = 0;    // where the last record read ends; the rest is kept as it is
  bool lastRecordShort = false;  // the file ended inside its last record
};

// Reads a level file's bytes (at most kMaxLevelFileBytes: the caller refuses larger ones)
// as the game's loader does: zeros past the end, a value or record begun only while a byte
// is left. Appends the objects to `objects` in file order.
void readLevelSource(std::vector<std::uint8_t> bytes, LevelSource& source, std::vector<SourcedObject>& objects);

// The level file holding `objects` in this order, keeping what `source` held.
std::vector<std::uint8_t> writeLevelSource(const LevelSource& source, std::span<const SourcedObject> objects);

}  // namespace tromml::game
