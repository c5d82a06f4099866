// The level compiler's route through a map of the default campaign, and the key that
// steers each of its steps: whole-game tests walk the campaign with these.
// Needs TROMML_LEVEL_MAPS_DIR (the folder of the campaign's text maps).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/level_check.h"
#include "platform/types.h"
#include "support/file_contents.h"
#include "tools/level_map.h"

namespace tromml::testing {

// One letter a cell (R, L, U, D); empty when the map can't be read or has no route.
inline std::string routeOf(const std::string& mapName) {
  const std::string text = contents(std::string(TROMML_LEVEL_MAPS_DIR) + "/" + mapName);
  tools::LevelMap map;
  std::string error;
  if (!tools::parseMap(text, map, error)) return "";
  return game::findRoute(tools::mapObjects(map), map.screens).value_or("");
}

// The campaign's text maps by name, in order.
inline std::vector<std::string> campaignMaps() {
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(TROMML_LEVEL_MAPS_DIR)) {
    if (entry.path().extension() == ".map") maps.push_back(entry.path().filename().string());
  }
  std::sort(maps.begin(), maps.end());
  return maps;
}

inline int keyOfRouteLetter(char letter) {
  switch (letter) {
    case 'R':
      return platform::key::D;
    case 'L':
      return platform::key::A;
    case 'U':
      return platform::key::W;
    default:
      return platform::key::S;
  }
}

}  // namespace tromml::testing
