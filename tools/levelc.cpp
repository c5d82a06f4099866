// levelc, the level compiler: turns text maps (docs/level-format.md) into the game's
// binary level files and back, checks that every coin of a level can be collected, prints
// a route that collects them, and writes the level list of a campaign.
//
//   levelc compile <map> <level file>   check the map, then write its level file
//   levelc check <map>...               check maps; exit status 1 when one fails
//   levelc route <map>                  print a route collecting every coin (R L U D)
//   levelc decompile <level file> [<map>]  write the level as a text map (default: stdout)
//   levelc list <level list> <map>...   write the level list naming "<map name>.lvl"
//
// Run by the build (content/CMakeLists.txt) for the default campaign; the build fails
// when a map fails its check.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/level_check.h"
#include "platform/code_page.h"
#include "tools/level_binary.h"
#include "tools/level_map.h"

namespace {

using namespace tromml::tools;

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::optional<LevelMap> loadMap(const std::string& path) {
  const std::optional<std::string> text = readFile(path);
  if (!text) {
    std::cerr << path << ": cannot be read\n";
    return std::nullopt;
  }
  LevelMap map;
  std::string error;
  if (!parseMap(*text, map, error)) {
    std::cerr << path << ": " << error << "\n";
    return std::nullopt;
  }
  return map;
}

// Prints the map's problems; true when it has none.
bool checkMap(const std::string& path, const LevelMap& map) {
  const std::vector<MapObject> objects = mapObjects(map);
  const std::vector<std::string> problems =
      tromml::game::describeProblems(objects, tromml::game::checkLevel(objects, map.screens));
  for (const std::string& problem : problems) std::cerr << path << ": " << problem << "\n";
  return problems.empty();
}

int compile(const std::string& mapPath, const std::string& levelPath) {
  const std::optional<LevelMap> map = loadMap(mapPath);
  if (!map || !checkMap(mapPath, *map)) return 1;
  const std::vector<std::uint8_t> bytes = encodeLevel(mapObjects(*map));
  if (!writeFile(levelPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    std::cerr << levelPath << ": cannot be written\n";
    return 1;
  }
  return 0;
}

int check(const std::vector<std::string>& mapPaths) {
  bool allPassed = true;
  for (const std::string& path : mapPaths) {
    const std::optional<LevelMap> map = loadMap(path);
    allPassed = map && checkMap(path, *map) && allPassed;
  }
  return allPassed ? 0 : 1;
}

int route(const std::string& mapPath) {
  const std::optional<LevelMap> map = loadMap(mapPath);
  if (!map || !checkMap(mapPath, *map)) return 1;
  std::cout << tromml::game::findRoute(mapObjects(*map), map->screens).value_or("") << "\n";
  return 0;
}

int decompile(const std::string& levelPath, const std::optional<std::string>& mapPath) {
  const std::optional<std::string> bytes = readFile(levelPath);
  if (!bytes) {
    std::cerr << levelPath << ": cannot be read\n";
    return 1;
  }
  const std::string text = formatMap(
      mapFromObjects(decodeLevel(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()))));
  if (!mapPath) {
    std::cout << text;
    return 0;
  }
  if (!writeFile(*mapPath, text)) {
    std::cerr << *mapPath << ": cannot be written\n";
    return 1;
  }
  return 0;
}

// True when the game's code page holds every character of the UTF-8 text, so the game
// reads it back as written.
bool fitsCodePage(const std::string& text) {
  return tromml::platform::codePageToUtf8(tromml::platform::asCodePageText(text)) == text;
}

// The level list as a preference file in UTF-8 with a byte-order mark, so that the
// descriptions' umlauts reach the game. Each level is named after its map; a map whose
// name the game cannot hold (a character outside its code page) is refused, since the
// game would look for another file.
int writeLevelList(const std::string& listPath, const std::vector<std::string>& mapPaths) {
  std::string text = "\xEF\xBB\xBF; The levels of the game, in playing order. Written by levelc.\n";
  text += "[general]\nlevels = " + std::to_string(mapPaths.size()) + "\n";
  int number = 0;
  for (const std::string& path : mapPaths) {
    const std::optional<LevelMap> map = loadMap(path);
    if (!map) return 1;
    const std::string levelName = std::filesystem::path(path).stem().string() + ".lvl";
    if (!fitsCodePage(levelName)) {
      std::cerr << path << ": the name has a character the game cannot hold; rename the map\n";
      return 1;
    }
    text += "\n[" + std::to_string(++number) + "]\n";
    text += "map = " + levelName + "\n";
    text += "desc = " + map->desc + "\n";
  }
  if (!writeFile(listPath, text)) {
    std::cerr << listPath << ": cannot be written\n";
    return 1;
  }
  return 0;
}

int usage() {
  std::cerr << "usage: levelc compile <map> <level file>\n"
               "       levelc check <map>...\n"
               "       levelc route <map>\n"
               "       levelc decompile <level file> [<map>]\n"
               "       levelc list <level list> <map>...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "compile" && rest.size() == 2) return compile(rest[0], rest[1]);
  if (command == "check" && !rest.empty()) return check(rest);
  if (command == "route" && rest.size() == 1) return route(rest[0]);
  if (command == "decompile" && (rest.size() == 1 || rest.size() == 2)) {
    return decompile(rest[0], rest.size() == 2 ? std::optional(rest[1]) : std::nullopt);
  }
  if (command == "list" && rest.size() >= 2) {
    return writeLevelList(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()));
  }
  return usage();
}
