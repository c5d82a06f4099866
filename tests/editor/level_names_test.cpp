// The names the editor opens and the names it gives new levels: the game's own files and
// anything not named as a level are refused with a line that names them; a new level's
// name is free both as a file and in the level list.
#include "editor/level_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace tromml::editor {
namespace {

TEST(LevelNames, TheGamesOwnFilesAndNamesOfNoLevel_AreRefusedWithWhatTheyAre) {
  const struct {
    const char* map;
    const char* said;  // "" for a level's name
  } cases[] = {
      {"01_wiese.lvl", ""},
      {"mine/Meins.LVL", ""},
      {"./a.lvl", ""},
      {"", "no level name the game can open"},
      {"levellist.txt", "levellist.txt: the level list, not a level"},
      {"sub/levellist.txt", "sub/levellist.txt: the level list, not a level"},
      {"../ressources.txt", "../ressources.txt: the resource list's name, not a level's"},
      {"01_wiese.lvl.recovery", "01_wiese.lvl.recovery: the kept edits of a level, not a level"},
      {".01_wiese.lvl.k3x9q0ab.new", ".01_wiese.lvl.k3x9q0ab.new: a temporary or hidden file's name, not a level's"},
      {"a.lvl.new", "a.lvl.new: a temporary or hidden file's name"},
      {"aufnahme.part-AbC123", "aufnahme.part-AbC123: a temporary or hidden file's name"},
      {".lvl", ".lvl: a temporary or hidden file's name"},
      {"../a.lvl", "../a.lvl: not below data/levels/"},
      {"sub/../../a.lvl", "sub/../../a.lvl: not below data/levels/"},
      {"/etc/a.lvl", "/etc/a.lvl: not below data/levels/"},
      {"wiese.tromml", "wiese.tromml: not a level's name (a level's file ends in .lvl)"},
      {"notizen.txt", "notizen.txt: not a level's name (a level's file ends in .lvl)"},
      {"lvl", "lvl: not a level's name"},
      {"sub/", "sub/: not a level's name"},
  };
  for (const auto& one : cases) {
    const std::string said = refusedLevelName(one.map);
    EXPECT_EQ(said.substr(0, std::string(one.said).size()), one.said) << one.map;
    EXPECT_EQ(said.empty(), std::string(one.said).empty()) << one.map << ": " << said;
  }
}

TEST(LevelNames, ANewLevelsNameIsFree_AsAFile_AsALink_AndInTheLevelList) {
  const testing::WorkingDir dir;
  dir.write("data/levels/level2.lvl", "");
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "data/levels/level4.lvl");
  // The list names level1.lvl and level3.lvl, whose files are missing.
  const std::vector<std::string> listed{"level1.lvl", "level3.lvl"};
  EXPECT_FALSE(levelNameFree("level1.lvl", listed));
  EXPECT_FALSE(levelNameFree("level2.lvl", listed));
  EXPECT_FALSE(levelNameFree("level4.lvl", listed)) << "a link that leads nowhere is still there";
  EXPECT_TRUE(levelNameFree("level5.lvl", listed));
  EXPECT_EQ(newLevelName(listed), "level5.lvl");
  EXPECT_EQ(newLevelName({}), "level1.lvl");
}

}  // namespace
}  // namespace tromml::editor
