/*
 * Turns placed objects into the bytes of a level file and back through the game's own header and
 * record helpers, which keep the byte layout out of this code. Both directions take the header
 * first, then the records.
 */
#include "tools/level_binary.h"

#include "game/level_layout.h"
#include "game/level_source.h"

namespace tromml::tools {

std::vector<std::uint8_t> encodeLevel(const std::vector<MapObject>& objects) {
  std::vector<std::uint8_t> out;
  game::LevelHeader header;
  header.objectCount = static_cast<std::int32_t>(objects.size());
  game::appendLevelHeader(out, header);
  game::LevelObject record;
  for (const MapObject& object : objects) {
    ++record.objectNumber;
    record.objectText = game::kindText(object.kind);
    record.x = object.x;
    record.y = object.y;
    record.kind = object.kind;
    record.screen = object.screen;
    game::appendLevelRecord(out, record);
  }
  return out;
}

std::vector<MapObject> decodeLevel(std::span<const std::uint8_t> bytes) {
  game::LevelBytesReader reader(bytes);
  game::LevelHeader header;
  game::readLevelHeader(reader, header);
  // The values have no use here but sit before the records, so they are read to bring the reader
  // to the first one.
  for (std::int32_t i = 0; i < header.valueCount && !reader.atEnd(); ++i) reader.int32();
  std::vector<MapObject> objects;
  game::LevelObject record;
  for (std::int32_t i = 0; i < header.objectCount && !reader.atEnd(); ++i) {
    game::readLevelRecord(reader, record);
    objects.push_back({record.kind, record.x, record.y, record.screen});
  }
  return objects;
}

}  // namespace tromml::tools
