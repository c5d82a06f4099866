/*
 * Runs the two edits of the level list text, appending a level and replacing a description, over
 * tables of small lists and compares the whole text afterwards, so that a changed comment, space
 * or line end elsewhere shows. The title is passed in the 8-bit code page and must be written in
 * the encoding of the list it goes into. Results are also read back with the game's own reader,
 * which has to find the new texts. A refused edit must give a reason and leave the text alone.
 */
#include "game/level_list_append.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "game/level_list.h"
#include "game/level_test_support.h"

namespace tromml::game {
namespace {

using testing::HeadlessPlatform;

// The levels the game reads from the list's bytes.
std::vector<LevelEntry> readByTheGame(const std::string& list) {
  HeadlessPlatform headless;
  CursorList<LevelEntry> levels;
  const std::vector<std::uint8_t> bytes(list.begin(), list.end());
  readLevelList(levels, headless.pf, headless.pf.openPreferenceBytes(bytes));
  // The entries are copied out, because the list itself ends with this function.
  return {levels.begin(), levels.end()};
}

struct AppendCase {
  const char* name;
  std::string list;
  std::string expected;
};

TEST(LevelListAppend, KeepsEveryOtherLine_ChangingOnlyTheCount) {
  // A \x escape takes every hex digit that follows, so the literal has to be split before "ber".
  // The h of "hle" is no hex digit, which is why "M\xFChle" can stand whole further down.
  const AppendCase cases[] = {
      {"no list yet", "",
       "[general]\nlevels = 1\n\n[1]\nmap = mine.lvl\ndesc = M\xFC"
       "hle\n"},
      {"comments, odd spacing and case kept",
       "; my levels\n[GENERAL]\n  Levels\t=  1 ; one\n\n[1]\nmap=a.lvl\ndesc=A\n; end\n",
       "; my levels\n[GENERAL]\n  Levels\t=  2 ; one\n\n[1]\nmap=a.lvl\ndesc=A\n; end\n\n[2]\nmap = mine.lvl\ndesc = "
       "M\xFC"
       "hle\n"},
      {"CR LF line ends, no end at the last line", "[general]\r\nlevels=1\r\n[1]\r\nmap=a.lvl\r\ndesc=A",
       "[general]\r\nlevels=2\r\n[1]\r\nmap=a.lvl\r\ndesc=A\r\n\r\n[2]\r\nmap = mine.lvl\r\ndesc = M\xFC"
       "hle\r\n"},
      {"byte-order mark: UTF-8 texts", "\xEF\xBB\xBF[general]\nlevels = 0\n",
       "\xEF\xBB\xBF[general]\nlevels = 1\n\n[1]\nmap = mine.lvl\ndesc = M\xC3\xBC"
       "hle\n"},
      {"UTF-8 without a mark stays UTF-8",
       "[general]\nlevels = 1\n[1]\nmap = a.lvl\ndesc = \xC3\x9C"
       "ber\n",
       "[general]\nlevels = 2\n[1]\nmap = a.lvl\ndesc = \xC3\x9C"
       "ber\n\n[2]\nmap = mine.lvl\ndesc = M\xC3\xBC"
       "hle\n"},
      {"no levels key", "[general]\nname=x\n",
       "[general]\nlevels = 1\nname=x\n\n[1]\nmap = mine.lvl\ndesc = M\xFC"
       "hle\n"},
      {"levels key in another group only", "[other]\nlevels=5\n",
       "[other]\nlevels=5\n[general]\nlevels = 1\n\n[1]\nmap = mine.lvl\ndesc = M\xFC"
       "hle\n"},
      {"a count with no digits", "[general]\nlevels = many\n",
       "[general]\nlevels = 1many\n\n[1]\nmap = mine.lvl\ndesc = M\xFC"
       "hle\n"},
  };
  // In the case without digits the old count is taken as 0 and the new number goes in before the
  // word: "1many" then reads as 1.
  for (const AppendCase& test : cases) {
    std::string list = test.list;
    std::string error;
    ASSERT_TRUE(appendToLevelList(list, "mine.lvl", "M\xFChle", error)) << test.name << ": " << error;
    EXPECT_EQ(list, test.expected) << test.name;
    const std::vector<LevelEntry> levels = readByTheGame(list);
    ASSERT_FALSE(levels.empty()) << test.name;
    EXPECT_EQ(levels.back().map, "mine.lvl") << test.name;
    // The reader hands out texts in the code page whatever the encoding of the list, so one
    // expected value serves every case.
    EXPECT_EQ(levels.back().desc, "M\xFChle") << test.name;
  }
}

TEST(LevelListDescription, ReplacesTheValueTheGameReads_KeepingEveryOtherByte) {
  // The edit has to change the line the reader uses, the first desc in the first group of that
  // number: "desc=A" changes, "desc=B" does not. With no desc line, a line break and the new line
  // go between "[2]" and its own line end, so in the list with mixed ends the "\r\n" comes after
  // the new text. \xE4 before a line end is not valid UTF-8, so that list stays in the code page.
  const AppendCase cases[] = {
      {"CR LF, the other levels untouched",
       "; mine\r\n[general]\r\nlevels=2\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes\r\n[2]\r\nmap=b.lvl\r\ndesc=Zweites\r\n",
       "; mine\r\n[general]\r\nlevels=2\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes\r\n[2]\r\nmap=b.lvl\r\ndesc=M\xFChle\r\n"},
      {"the second line of the old description goes with it; spacing before the value stays",
       "[general]\nlevels=2\n[2]\n  DESC\t=  Old\\nsecond line  \n[1]\nmap=a\n",
       "[general]\nlevels=2\n[2]\n  DESC\t=  M\xFChle\n[1]\nmap=a\n"},
      {"the first of two groups of the number, the first desc line in it",
       "[general]\nlevels=2\n[2]\ndesc=A\ndesc=B\n[2]\ndesc=C\n",
       "[general]\nlevels=2\n[2]\ndesc=M\xFChle\ndesc=B\n[2]\ndesc=C\n"},
      {"no desc line: one after the group's header", "[general]\nlevels=2\n[2]\nmap=b.lvl\n",
       "[general]\nlevels=2\n[2]\ndesc = M\xFChle\nmap=b.lvl\n"},
      {"a desc line of another group is no help", "[general]\nlevels=2\n[2]\r\n[3]\ndesc=x\n",
       "[general]\nlevels=2\n[2]\ndesc = M\xFChle\r\n[3]\ndesc=x\n"},
      {"byte-order mark: UTF-8", "\xEF\xBB\xBF[general]\nlevels=2\n[2]\ndesc=x\n",
       "\xEF\xBB\xBF[general]\nlevels=2\n[2]\ndesc=M\xC3\xBChle\n"},
      {"the last line without a line end", "[2]\ndesc=Alt", "[2]\ndesc=M\xFChle"},
      {"UTF-8 without a mark, with a character the code page lacks: still UTF-8",
       "[general]\nlevels=2\n[1]\ndesc=\xE2\x9C\x93 fertig\n[2]\ndesc=x\n",
       "[general]\nlevels=2\n[1]\ndesc=\xE2\x9C\x93 fertig\n[2]\ndesc=M\xC3\xBChle\n"},
      {"code-page bytes that are no UTF-8 stay the code page", "[1]\ndesc=\xE4\n[2]\ndesc=x\n",
       "[1]\ndesc=\xE4\n[2]\ndesc=M\xFChle\n"},
  };
  for (const AppendCase& test : cases) {
    std::string list = test.list;
    std::string error;
    ASSERT_TRUE(setLevelDescription(list, 2, "M\xFChle", error)) << test.name << ": " << error;
    EXPECT_EQ(list, test.expected) << test.name;
  }
  // What the game reads back.
  std::string list = "[general]\r\nlevels=2\r\n[1]\r\nmap=a.lvl\r\ndesc=A\r\n[2]\r\nmap=b.lvl\r\ndesc=B\\nzwei\r\n";
  std::string error;
  // The old text "B\\nzwei" is replaced as a whole, and the title's bytes above 127 must come back
  // from the reader unchanged.
  ASSERT_TRUE(setLevelDescription(list, 2, "Gew\xF6lbe \x80 99", error)) << error;
  const std::vector<LevelEntry> levels = readByTheGame(list);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].desc, "A");
  EXPECT_EQ(levels[1].map, "b.lvl");
  EXPECT_EQ(levels[1].desc, "Gew\xF6lbe \x80 99");
}

// Both changes refuse what the game could not read back, and then leave the list as it was.
TEST(LevelListChanges, ARefusedChange_SaysWhyAndLeavesTheListAsItWas) {
  // The lambda copies the view, not the text behind it, and is called only later. The text passed
  // in must live until then, as the string literals below do.
  const auto append = [](std::string_view desc) {
    return [desc](std::string& list, std::string& error) { return appendToLevelList(list, "mine.lvl", desc, error); };
  };
  const auto describe = [](std::int32_t number, std::string_view desc) {
    return [number, desc](std::string& list, std::string& error) {
      return setLevelDescription(list, number, desc, error);
    };
  };
  const struct {
    const char* name;
    std::string list;
    // The two helpers return lambdas of different types; std::function lets one field hold either.
    std::function<bool(std::string&, std::string&)> change;
  } cases[] = {
      {"append: group of the new number there already", "[general]\nlevels=1\n[1]\nmap=a\n[2]\nmap=old\n", append("T")},
      {"append: line end in the title", "[general]\nlevels=0\n", append("two\nlines")},
      {"append: at the limit", "[general]\nlevels=" + std::to_string(kMaxLevels) + "\n", append("T")},
      {"describe: a missing group", "[general]\nlevels=1\n[1]\ndesc=A\n", describe(2, "T")},
      {"describe: a line end in the title", "[general]\nlevels=1\n[1]\ndesc=A\n", describe(1, "two\rlines")},
  };
  // In the first case the new level would be number 2, but the game reads the first [2] it finds
  // and would get the old map.
  for (const auto& test : cases) {
    std::string list = test.list;
    std::string error;
    EXPECT_FALSE(test.change(list, error)) << test.name;
    EXPECT_FALSE(error.empty()) << test.name;
    EXPECT_EQ(list, test.list) << test.name;
  }
}

}  // namespace
}  // namespace tromml::game
