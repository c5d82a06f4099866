/*
 * Decides which names count as levels and finds unused ones. refusedLevelName wraps the reason
 * from whatItNames, where an empty string means the name is accepted. newLevelName tries numbered
 * names against levelNameFree, which checks both the disk and the list the caller got from
 * listedLevelNames.
 */
#include "editor/level_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/level_file.h"
#include "game/level_list.h"
#include "platform/files.h"
#include "state/cursor_list.h"

namespace tromml::editor {

namespace {

constexpr std::string_view kLevelEnding = ".lvl";

// The name after the last "/" of a path.
std::string_view lastPart(std::string_view path) {
  // A path without a slash is its own last part.
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// `ending` must be lower case, as only the name's letters A to Z are folded: "A.LVL" ends in
// ".lvl". The size test keeps the start of the comparison inside the name.
bool endsWithoutCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

bool leavesTheFolder(std::string_view map) {
  if (map.starts_with('/')) return true;
  for (std::size_t start = 0; start <= map.size();) {
    // Compares whole parts between slashes, so "a/../b.lvl" is caught and "a..b.lvl" is not. At
    // the last part find gives npos, min turns that into the size, and the next start ends the
    // loop.
    const std::size_t end = std::min(map.find('/', start), map.size());
    if (map.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// What a name that is no level's names: the game's own files first, by their names.
std::string whatItNames(std::string_view map) {
  const std::string_view name = lastPart(map);
  // The special names are tested before the ending, which would refuse most of them too, but with
  // a less helpful reason. Only the last part counts, so the names are refused in subfolders as
  // well.
  if (name == lastPart(game::kLevelListPath)) return "the level list, not a level";
  if (name == "ressources.txt") return "the resource list's name, not a level's";
  if (name.ends_with(".recovery")) return "the kept edits of a level, not a level (opening the level offers them)";
  if (name.starts_with('.') || name.ends_with(".new") || name.find(".part-") != std::string_view::npos) {
    return "a temporary or hidden file's name, not a level's";
  }
  if (leavesTheFolder(map)) return "not below data/levels/";
  if (!endsWithoutCase(name, kLevelEnding) || name.size() == kLevelEnding.size()) {
    return "not a level's name (a level's file ends in .lvl)";
  }
  return "";
}

}  // namespace

std::string refusedLevelName(std::string_view map) {
  if (map.empty()) return "no level name the game can open";
  const std::string what = whatItNames(map);
  return what.empty() ? "" : std::string(map) + ": " + what;
}

std::vector<std::string> listedLevelNames(platform::Platform& platform) {
  CursorList<game::LevelEntry> levels;
  game::loadLevelList(levels, platform);
  std::vector<std::string> names;
  for (const game::LevelEntry& entry : levels) names.push_back(entry.map);
  return names;
}

bool levelNameFree(const std::string& map, const std::vector<std::string>& listed) {
  const std::string path = game::kLevelFolder + map;
  std::error_code ignored;  // a folder that cannot be looked into leaves every name free: the save says why
  // symlink_status looks at the link itself, so a link whose target is missing still makes the
  // name taken.
  if (platform::fileSizeOf(path) != -1 || std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
    return false;
  }
  return std::find(listed.begin(), listed.end(), map) == listed.end();
}

std::string newLevelName(const std::vector<std::string>& listed) {
  // With three levels listed the search starts at level4.lvl and goes on to level5.lvl if that is
  // taken.
  for (std::size_t n = listed.size() + 1;; ++n) {
    std::string name = "level" + std::to_string(n) + ".lvl";
    if (levelNameFree(name, listed)) return name;
  }
}

}  // namespace tromml::editor
