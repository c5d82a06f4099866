/*
 * Writes level list files into a test folder, loads them with loadLevelList and compares the
 * resulting pairs of map and desc. The number under [general] decides how many entries come out,
 * and entry n is filled from the group named n, so missing groups and keys give empty texts and
 * the order of the groups does not matter. A load also replaces the old list, rewinds its cursor
 * and closes the file, and the later tests check these effects one by one.
 */
#include "game/level_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/level_test_support.h"

namespace tromml::game {
namespace {

using testing::HeadlessPlatform;
using testing::LevelFolder;
using Entries = std::vector<std::pair<std::string, std::string>>;  // map, desc

class LevelListTest : public ::testing::Test {
 protected:
  // The file is written anew on every call, so one test can load several lists in turn.
  Entries load(std::string_view fileText) {
    folder.write("data/levels/levellist.txt", fileText);
    loadLevelList(levels, platform.pf);
    return entries();
  }
  Entries entries() const {
    Entries all;
    // The range-for runs on iterators in a const method and leaves the list's own cursor alone, so
    // a cursor check after load() sees what loadLevelList left.
    for (const LevelEntry& entry : levels) all.emplace_back(entry.map, entry.desc);
    return all;
  }

  LevelFolder folder;
  HeadlessPlatform platform;
  CursorList<LevelEntry> levels;
};

TEST_F(LevelListTest, ReadsTheLevelsOfTheFileInOrder) {
  struct Case {
    const char* what;
    std::string_view file;
    Entries expected;
  };
  // The count ends with its digits, so "1 ; one level" reads as 1, while a title keeps its "; mit
  // Zusatz". Groups of the same name are not merged: the first [1] has no desc, so the entry stays
  // without one although the second [1] has D.
  const std::vector<Case> cases = {
      {"plain",
       "[general]\nlevels=2\n[1]\nmap=a.lvl\ndesc=Eins\\nerster\n[2]\nmap=b.lvl\ndesc=Zwei\n",
       {{"a.lvl", "Eins\\nerster"}, {"b.lvl", "Zwei"}}},
      {"names in any case, blanks around '=' and at the line ends",
       "  [GENERAL]\r\n\tLevels \t=  1  \r\n[1]\r\nMAP =  a.lvl \t\r\n Desc=  Titel  \r\n",
       {{"a.lvl", "Titel"}}},
      {"comments and a semicolon after the values",
       "; the list\n[general]\nlevels = 1 ; one level\n[1]\nmap = a.lvl\ndesc = Titel ; mit Zusatz\n",
       {{"a.lvl", "Titel ; mit Zusatz"}}},
      {"more levels than groups",
       "[general]\nlevels=3\n[1]\nmap=a\ndesc=A\n[2]\nmap=b\ndesc=B\n",
       {{"a", "A"}, {"b", "B"}, {"", ""}}},
      {"a group without its keys, and groups out of order",
       "[2]\nmap=b\n[general]\nlevels=3\n[3]\ndesc=C\n[1]\n",
       {{"", ""}, {"b", ""}, {"", "C"}}},
      {"group names are texts: 01 is not 1", "[general]\nlevels=1\n[01]\nmap=a\ndesc=A\n", {{"", ""}}},
      {"the first group and the first key of a name win",
       "[general]\nlevels=1\n[1]\nmap=first\nmap=second\n[1]\nmap=third\ndesc=D\n",
       {{"first", ""}}},
      {"a header without ']' and text after it",
       "[general\nlevels=2\n[1] the first\nmap=a\n[2\nmap=b\n",
       {{"a", ""}, {"b", ""}}},
      {"a byte-order mark: ASCII reads the same, umlauts come in the 8-bit code page",
       "\xEF\xBB\xBF[general]\nlevels=1\n[1]\nmap=a.lvl\ndesc=Die Wiese\\nSammle alle M\xC3\xBCnzen\n",
       {{"a.lvl", "Die Wiese\\nSammle alle M\xFCnzen"}}},
      {"UTF-8 without a mark also comes in the code page",
       "[general]\nlevels=1\n[1]\ndesc=M\xC3\xBC\n",
       {{"", "M\xFC"}}},
      {"code-page bytes stand as they are", "[general]\nlevels=1\n[1]\ndesc=M\xFC \x96\n", {{"", "M\xFC \x96"}}},
      {"levels 0", "[general]\nlevels=0\n[1]\nmap=a\n", {}},
      {"negative levels", "[general]\nlevels=-2\n[1]\nmap=a\n", {}},
      {"no digits", "[general]\nlevels=two\n[1]\nmap=a\n", {}},
      {"no general group", "[1]\nmap=a\nlevels=1\n", {}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(c.file), c.expected);
    EXPECT_TRUE(levels.beforeFirst());
  }
}

TEST_F(LevelListTest, AMissingFileGivesAnEmptyListAndCreatesNothing) {
  // The old entry shows that the list is cleared even when there is no file to read.
  levels.add().map = "stale";
  loadLevelList(levels, platform.pf);
  EXPECT_TRUE(levels.empty());
  EXPECT_FALSE(folder.exists("data/levels/levellist.txt"));
}

TEST_F(LevelListTest, EveryReadingReplacesTheListAndRewindsTheCursor) {
  load("[general]\nlevels=2\n[1]\nmap=a\n[2]\nmap=b\n");
  // This moves the cursor to the second entry, which the next list does not have, so the reload
  // has to rewind it.
  levels.next();
  levels.next();
  // The file is edited while the game runs; the next reading takes the new list.
  EXPECT_EQ(load("[general]\nlevels=1\n[1]\nmap=c\n"), (Entries{{"c", ""}}));
  ASSERT_TRUE(levels.beforeFirst());
  EXPECT_EQ(levels.next()->map, "c");
}

TEST_F(LevelListTest, AHugeLevelCountIsBoundedWithALineOnStderr) {
  ::testing::internal::CaptureStderr();
  // 2147483647 is the largest signed 32-bit value; without a bound the load would try to make that
  // many entries.
  const Entries entries = load("[general]\nlevels=2147483647\n[1]\nmap=a\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tromml: ./data/levels/levellist.txt: 2147483647 levels listed, only the first " +
                std::to_string(kMaxLevels) + " are read\n");
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kMaxLevels));
  EXPECT_EQ(entries.front(), (std::pair<std::string, std::string>{"a", ""}));
  // No group has the last number, so its entry is empty: the bound limits the count and does not
  // drop levels without a group.
  EXPECT_EQ(entries.back(), (std::pair<std::string, std::string>{"", ""}));

  // Exactly as many levels as the bound are all read, without a word.
  ::testing::internal::CaptureStderr();
  // The message belongs to counts above the bound, so a count equal to it must leave stderr empty.
  EXPECT_EQ(load("[general]\nlevels=" + std::to_string(kMaxLevels) + "\n").size(),
            static_cast<std::size_t>(kMaxLevels));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LevelListTest, TheLevelListIsClosedAfterwards) {
  load("[general]\nlevels=1\n[1]\nmap=a\n");
  // Nothing of the level list is left open for the next reader of preference files.
  EXPECT_FALSE(platform.pf.selectPreferenceGroup("general"));
  EXPECT_EQ(platform.pf.readPreferenceInteger("levels", -1), -1);
}

}  // namespace
}  // namespace tromml::game
