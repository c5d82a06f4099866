/*
 * Turns one level file of the data folder into the title and object list that a share code
 * carries. The size is checked first, then the whole file is read and parsed, and the title is
 * looked up last. Each refusal fills the reason and returns nothing.
 */
#include "game/shared_map.h"

#include <cstdint>
#include <vector>

#include "game/level_file.h"
#include "game/level_list.h"
#include "game/level_source.h"
#include "game/level_title.h"
#include "platform/files.h"

namespace tromml::game {

namespace {

std::string titleOf(platform::Platform& platform, const std::string& map) {
  CursorList<LevelEntry> levels;
  loadLevelList(levels, platform);
  for (const LevelEntry& entry : levels) {
    if (entry.map == map) return levelTitle(entry.desc);
  }
  const std::size_t dot = map.rfind('.');
  const std::size_t slash = map.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // A dot counts only after the name's first character: "a/b.map" gives start 2, dot 3 and so "b",
  // while ".map" and "v1.2/cave" keep ".map" and "cave" whole.
  return map.substr(start, dot == std::string::npos || dot <= start ? std::string::npos : dot - start);
}

}  // namespace

std::optional<SharedLevel> sharedLevelOfMap(platform::Platform& platform, const std::string& map, std::string& reason) {
  const std::string path = kLevelFolder + map;
  // An empty name would leave the folder itself as the path, so it counts as missing.
  const std::int64_t size = map.empty() ? -1 : platform::fileSizeOf(path);
  if (size == -1) {
    reason = path + ": no such level";
    return std::nullopt;
  }
  if (size == -2) {
    reason = path + ": a folder, not a level file";
    return std::nullopt;
  }
  if (size > kMaxLevelFileBytes) {
    reason = path + ": a level file larger than " + std::to_string(kMaxLevelFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  // The negative sizes have returned by now; cast to size_t they would become huge.
  std::optional<std::vector<std::uint8_t>> bytes = platform::readWholeFile(path, static_cast<std::size_t>(size));
  if (!bytes) {
    reason = path + ": cannot be read";
    return std::nullopt;
  }
  LevelSource source;
  std::vector<SourcedObject> sourced;
  readLevelSource(std::move(*bytes), source, sourced);
  SharedLevel level{titleOf(platform, map), {}};
  level.objects.reserve(sourced.size());
  for (SourcedObject& one : sourced) level.objects.push_back(std::move(one.object));
  return level;
}

}  // namespace tromml::game
