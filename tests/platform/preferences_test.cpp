// The preference-file reader: syntax of groups, keys and values, group selection, integer
// and text values, the UTF-8 byte-order mark with its code-page conversion, and opening
// files from disk.
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/scratch_dir.h"

namespace tromml::platform {
namespace {

using testing::ScratchDir;

// Feeds small preference texts to a Preferences object and compares what its group selection and
// its reads give back. Most tests take the same path: build a text, view it as bytes, open it,
// select a group, then read keys with a default. The selected group is state kept in the
// Preferences object, so a read depends on the last selection as well as on the last open. The
// string defaults are chosen so that a missing key cannot be mistaken for a key with an empty
// value. The last test takes the path through files on disk.
const std::string kDefault = "<default>";

// The span points into the caller's text and copies nothing, so the text must live as long as the
// span is used. The cast is needed because string data is char while the reader takes unsigned
// bytes; values from 0x80 up must arrive unchanged for the code-page tests.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Lookup {
  std::string group;
  std::string key;
  std::string expected;  // kDefault when the default must come back
};

// Selects the group anew for every row, so rows do not depend on their order. The result of the
// selection is ignored on purpose: rows naming a missing group expect the default from the read
// that follows.
void expectLookups(Preferences& prefs, std::initializer_list<Lookup> lookups) {
  for (const Lookup& lookup : lookups) {
    prefs.selectPreferenceGroup(lookup.group);
    EXPECT_EQ(prefs.readPreferenceString(lookup.key, kDefault), lookup.expected)
        << "[" << lookup.group << "] " << lookup.key;
  }
}

TEST(PreferenceSyntax, GroupsKeysValuesAndComments) {
  // Each line carries one rule. Blanks around key and value go, and only the first equals sign
  // splits, so "eq = a=b=c" gives "a=b=c". A semicolon starts a comment only as the first
  // non-blank character of a line. Of repeated keys or groups the first counts, so "map" in "1"
  // stays "first.lev". A header may lack its closing bracket, and text after the bracket is
  // dropped.
  const std::string file =
      "; the levels of the game\r\n"
      "top = before any group\r\n"
      "[General]\r\n"
      "Levels = 3\r\n"
      " \t map\t =\t level1.lev \t\r\n"
      "desc = Meadow\\nFirst steps ; not a comment\r\n"
      "eq = a=b=c\r\n"
      "empty =\r\n"
      "  ; indented = comment\r\n"
      "line without equals sign\r\n"
      "[ spaced ]\r\n"
      "key = spaced group\r\n"
      "[1]\r\n"
      "map = first.lev\r\n"
      "MAP = second key.lev\r\n"
      "[1]\r\n"
      "map = second group.lev\r\n"
      "[01]\r\n"
      "map = zero one.lev\r\n"
      "[unclosed\r\n"
      "key = unclosed group\r\n"
      "\t[closed] key = not a key line\r\n"
      "key = closed group\r\n"
      "[]\r\n"
      "key = nameless group\r\n";
  Preferences prefs;
  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(file)));
  // Group and key names ignore case, but blanks inside the brackets belong to the name, so "
  // spaced " is found and "spaced" is not. Names are compared as text, not as numbers: "1" and
  // "01" are two groups. A key is looked for in the selected group alone, so "top" is not found
  // from "general".
  expectLookups(prefs, {
                           {"", "top", "before any group"},
                           {"", "levels", kDefault},
                           {"general", "levels", "3"},
                           {"GENERAL", "LEVELS", "3"},
                           {"gEnErAl", "Levels", "3"},
                           {"general", "top", kDefault},
                           {"general", "map", "level1.lev"},
                           {"general", "desc", "Meadow\\nFirst steps ; not a comment"},
                           {"general", "eq", "a=b=c"},
                           {"general", "empty", ""},
                           {"general", "; indented", kDefault},
                           {"general", "line without equals sign", kDefault},
                           {" spaced ", "key", "spaced group"},
                           {"spaced", "key", kDefault},
                           {"1", "map", "first.lev"},
                           {"01", "map", "zero one.lev"},
                           {"unclosed", "key", "unclosed group"},
                           {"closed", "key", "closed group"},
                           {"closed", "closed] key", kDefault},
                           {"missing", "map", kDefault},
                           // "" always means the lines before the first header.
                           {"", "key", kDefault},
                       });
}

TEST(PreferenceSyntax, AnyRunOfLineEndsSeparatesLines) {
  // The fourth text mixes empty lines with lone and paired line ends and has none after its last
  // line, which must still be read. The fifth puts tabs and blanks before the header and around
  // key and value.
  const std::string files[] = {
      // clang-format off
      "[g]\nk=v\n",
      "[g]\rk=v\r",
      "[g]\r\nk=v\r\n",
      "\n\r\n[g]\r\r\n\n\rk=v",
      "\t[g]\n\t \tk \t= \tv \t \n",
      // clang-format on
  };
  for (const std::string& file : files) {
    Preferences prefs;
    ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(file)));
    // The texts say "g" and "k"; asking in upper case checks the case rule along with the line
    // ends.
    EXPECT_TRUE(prefs.selectPreferenceGroup("G")) << file;
    EXPECT_EQ(prefs.readPreferenceString("K", kDefault), "v") << file;
  }
}

// Reading takes an optional sign and the digits directly after it, and stops at the first other
// character: "12abc" gives 12, while "- 5" gives 0 because a blank follows the sign.
TEST(PreferenceIntegers, ReadsASignedDecimalFromTheStartOfTheValue) {
  const struct {
    std::string value;
    std::int32_t expected;
  } cases[] = {
      {"42", 42},
      {"+8", 8},
      {"-7", -7},
      {"007", 7},
      {"3 ; three levels", 3},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"$10", 0},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      // Out of range numbers stop at the nearest limit.
      {"2147483648", INT32_MAX},
      {"99999999999999999999999999", INT32_MAX},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999999999", INT32_MIN},
  };
  for (const auto& c : cases) {
    Preferences prefs;
    // For the empty value this makes the line "levels =" with only a tab behind it, so the key
    // exists but holds nothing.
    const std::string file = "[general]\nlevels =\t" + c.value + "\n";
    ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(file)));
    ASSERT_TRUE(prefs.selectPreferenceGroup("general"));
    // The default is -99 so that a present value without a number, which gives 0, differs from a
    // missing key, which gives the default.
    EXPECT_EQ(prefs.readPreferenceInteger("levels", -99), c.expected) << c.value;
    EXPECT_EQ(prefs.readPreferenceInteger("missing", -99), -99);
  }
}

TEST(PreferenceGroups, AMissingGroupGivesDefaultsUntilAnotherIsSelected) {
  // "levels" stands both before the first header and in "general" with different numbers, so each
  // read shows which group it came from.
  const std::string file = "levels = 1\n[general]\nlevels = 2\n[1]\nmap = a.lev\n";
  Preferences prefs;
  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(file)));
  // Before any selection the lines before the first header are read.
  EXPECT_EQ(prefs.readPreferenceInteger("levels", -1), 1);

  EXPECT_TRUE(prefs.selectPreferenceGroup("general"));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", -1), 2);
  // A failed selection must not leave "general" selected. If it did, the next read would give 2
  // instead of the default -1.
  EXPECT_FALSE(prefs.selectPreferenceGroup("2"));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", -1), -1);
  EXPECT_EQ(prefs.readPreferenceString("map", "none"), "none");
  EXPECT_TRUE(prefs.selectPreferenceGroup("1"));
  EXPECT_EQ(prefs.readPreferenceString("map", "none"), "a.lev");
  // The name must match as a whole; "general" being its beginning is not enough.
  EXPECT_FALSE(prefs.selectPreferenceGroup("general2"));
  EXPECT_TRUE(prefs.selectPreferenceGroup(""));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", -1), 1);
}

TEST(PreferenceGroups, NothingOpenGivesDefaults) {
  Preferences prefs;
  // With nothing open even the empty group name is refused. It is accepted as soon as a file is
  // open, also an empty one, as the end of this test shows.
  EXPECT_FALSE(prefs.selectPreferenceGroup(""));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", 5), 5);
  EXPECT_EQ(prefs.readPreferenceString("map", "x"), "x");
  // Closing with nothing open must do no harm, and the object must still open a file afterwards.
  prefs.closePreferences();

  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf("levels = 4\n")));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", 5), 4);
  prefs.closePreferences();
  prefs.closePreferences();
  EXPECT_FALSE(prefs.selectPreferenceGroup(""));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", 5), 5);

  // An empty file opens, and has nothing in it.
  ASSERT_TRUE(prefs.openPreferenceBytes({}));
  EXPECT_TRUE(prefs.selectPreferenceGroup(""));
  EXPECT_FALSE(prefs.selectPreferenceGroup("general"));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", 5), 5);
}

TEST(PreferenceGroups, TenThousandLevelGroupsWithDuplicates) {
  std::string file = "[general]\nlevels = 10000\n";
  for (int level = 1; level <= 10000; ++level) {
    const std::string number = std::to_string(level);
    // The doubled backslash puts a backslash and the letter n into the text, not a line end. The
    // reader hands both characters back as they are, which the comparison further down relies on.
    file += "[" + number + "]\nmap = level" + number + ".lev\ndesc = Level " + number + "\\nGo\n";
  }
  // This second "[5000]" stands at the end, far from the first. The loop still expects
  // "level5000.lev" for it, so the earlier group must win at any distance.
  file += "[5000]\nmap = late duplicate.lev\n";
  Preferences prefs;
  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(file)));
  ASSERT_TRUE(prefs.selectPreferenceGroup("general"));
  ASSERT_EQ(prefs.readPreferenceInteger("levels", 0), 10000);
  for (int level = 1; level <= 10000; ++level) {
    const std::string number = std::to_string(level);
    // ASSERT stops at the first wrong level, where EXPECT could print thousands of failures for a
    // single cause.
    ASSERT_TRUE(prefs.selectPreferenceGroup(number));
    ASSERT_EQ(prefs.readPreferenceString("map", ""), "level" + number + ".lev");
    ASSERT_EQ(prefs.readPreferenceString("desc", ""), "Level " + number + "\\nGo");
  }
  EXPECT_FALSE(prefs.selectPreferenceGroup("10001"));
}

// clang-format off
TEST(PreferenceByteOrderMark, ValuesComeOutInTheCodePage) {
  const std::string bom = "\xEF\xBB\xBF";
  // Literals such as "\x9F" "e" are split because a hex escape takes every hex digit that follows,
  // and the letter e is one. A well-formed character outside the code page gives one question mark
  // however many bytes it has, and so does a sequence cut off early. The two bytes of the overlong
  // slash give one each.
  const struct {
    std::string utf8;
    std::string codePage;
  } cases[] = {
      {"plain ascii = 1", "plain ascii = 1"},
      {"Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen", "Gr\xFC\xDF" "e aus M\xFCnchen"},  // Grüße aus München
      {"\xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC", "\xC4\xD6\xDC \xE4\xF6\xFC"},  // ÄÖÜ äöü
      {"5 \xE2\x82\xAC", "5 \x80"},                                                    // euro sign
      {"\xE2\x80\x9EHallo\xE2\x80\x9C \xE2\x80\x93 \xE2\x80\xA6", "\x84Hallo\x93 \x96 \x85"},  // „Hallo“ – …
      {"\xC5\xA0\xC5\xBD\xC5\xB8\xE2\x84\xA2", "\x8A\x8E\x9F\x99"},                    // Š Ž Ÿ ™
      {"\xC2\xA0\xC2\xA9\xC3\xBF", "\xA0\xA9\xFF"},                                    // nbsp © ÿ
      {"pi \xCF\x80", "pi ?"},                                                         // outside the code page
      {"\xC4\x80", "?"},                                                               // Ā
      {"\xF0\x9F\x98\x80!", "?!"},                                                     // a four-byte character
      {"a\x80z", "a?z"},                                                               // stray continuation byte
      {"\xC3(", "?("},                                                                 // cut-off sequence
      {"\xE2\x82x", "?x"},
      {"end \xC3", "end ?"},
      {"\xC0\xAF", "??"},                                                              // overlong slash
      {"\xFF", "?"},
  };
  for (const auto& c : cases) {
    const std::string file = bom + "[general]\nvalue = " + c.utf8 + "\n";
    Preferences prefs;
    ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(file)));
    ASSERT_TRUE(prefs.selectPreferenceGroup("general"));
    EXPECT_EQ(prefs.readPreferenceString("value", kDefault), c.codePage) << c.utf8;
  }
}

TEST(PreferenceByteOrderMark, NamesAskedForAreComparedAsUtf8) {
  // The file is in UTF-8 while the names below are asked for in the code page, so the two
  // spellings differ in bytes: the umlaut is C3 B6 here and F6 there.
  const std::string withMark =
      "\xEF\xBB\xBF[Gr\xC3\xB6\xC3\x9F" "e]\n"  // [Größe]
      "Schl\xC3\xBCssel = 1\n"
      "levels = 2\n";
  Preferences prefs;
  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(withMark)));
  // The letters G, R and E fold to the file's spelling, while F6 and DF must match exactly.
  EXPECT_TRUE(prefs.selectPreferenceGroup("GR\xF6\xDF" "E"));
  EXPECT_EQ(prefs.readPreferenceInteger("schl\xFCssel", 0), 1);
  EXPECT_EQ(prefs.readPreferenceInteger("LEVELS", 0), 2);
  // Only A to Z fold: an upper-case umlaut is another name.
  EXPECT_FALSE(prefs.selectPreferenceGroup("GR\xD6\xDF" "E"));
  // The UTF-8 bytes themselves are not the code-page name.
  EXPECT_FALSE(prefs.selectPreferenceGroup("Gr\xC3\xB6\xC3\x9F" "e"));
}

TEST(PreferenceByteOrderMark, WithoutTheMarkBytesStandAsTheyAre) {
  // F6 followed by DF is not valid UTF-8, so the whole text keeps its bytes, and C3 BC in the
  // value stays two bytes although it would be valid alone.
  const std::string noMark =
      "[Gr\xF6\xDF" "e]\n"
      "value = M\xC3\xBCnchen \x80\n";
  Preferences prefs;
  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(noMark)));
  EXPECT_TRUE(prefs.selectPreferenceGroup("gr\xF6\xDF" "e"));
  EXPECT_EQ(prefs.readPreferenceString("value", kDefault), "M\xC3\xBCnchen \x80");

  // A mark anywhere but at the very start is just three bytes of a line.
  ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf("\n\xEF\xBB\xBF[general]\nvalue = 1\n")));
  // The three bytes stand before the bracket, so the line does not start with one and is no
  // header.
  EXPECT_FALSE(prefs.selectPreferenceGroup("general"));
}

// Without the mark, a file in UTF-8 (as Linux editors save it) is read as the code page's
// text when the code page holds all of it; any other file keeps its bytes.
TEST(PreferenceByteOrderMark, WithoutTheMarkUtf8IsReadInTheCodePageWhenNothingIsLost) {
  // The choice is made for the file as a whole. One stray FC keeps C3 BC unconverted beside it,
  // and so does a Greek letter that the code page lacks. The last row guards against taking a
  // question mark already in the text for a sign of loss: its C3 BC must still become FC.
  const struct {
    const char* what;
    std::string file;
    std::string group;  // asked for, in the code page
    std::string value;
  } cases[] = {
      {"UTF-8", "[Gr\xC3\xB6\xC3\x9F" "e]\nvalue = Wiese \xE2\x80\x93 5 \xE2\x82\xAC\n", "gr\xF6\xDF" "e",
       "Wiese \x96 5 \x80"},
      {"code page", "[Gr\xF6\xDF" "e]\nvalue = Wiese \x96 5 \x80\n", "gr\xF6\xDF" "e", "Wiese \x96 5 \x80"},
      {"UTF-8 with one code-page byte", "[g]\nvalue = M\xC3\xBCnchen \xFC\n", "g", "M\xC3\xBCnchen \xFC"},
      {"UTF-8 the code page cannot hold", "[g]\nvalue = \xCF\x80 \xC3\xBC\n", "g", "\xCF\x80 \xC3\xBC"},
      {"a question mark of its own", "[g]\nvalue = ? \xC3\xBC\n", "g", "? \xFC"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Preferences prefs;
    ASSERT_TRUE(prefs.openPreferenceBytes(bytesOf(c.file)));
    EXPECT_TRUE(prefs.selectPreferenceGroup(c.group)) << c.what;
    EXPECT_EQ(prefs.readPreferenceString("value", kDefault), c.value) << c.what;
  }
}

TEST(PreferenceFiles, OpensFromDiskAndNeverCreatesAFile) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  Preferences prefs;
  const std::string missing = dir.file("levellist.txt");
  EXPECT_FALSE(prefs.openPreferences(missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
  // An empty name gives the path of the folder itself, which exists but must not open as a file.
  EXPECT_FALSE(prefs.openPreferences(dir.file("")));
  EXPECT_FALSE(prefs.openPreferences(""));

  // The last line has no line end and no blanks around its equals sign. The mark at the start
  // makes the euro sign come out as the single byte 0x80.
  const std::string path =
      dir.write("levellist.txt", "\xEF\xBB\xBF[general]\r\nlevels = 2 ; two\r\n[1]\r\nmap=\xE2\x82\xAC.lev");
  ASSERT_TRUE(prefs.openPreferences(path));
  ASSERT_TRUE(prefs.selectPreferenceGroup("general"));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", 0), 2);
  ASSERT_TRUE(prefs.selectPreferenceGroup("1"));
  EXPECT_EQ(prefs.readPreferenceString("map", ""), "\x80.lev");

  // A failed open leaves no file open.
  EXPECT_FALSE(prefs.openPreferences(missing + ".old"));
  // "general" was there in the file opened before, so finding it now would mean that the old
  // contents had outlived the failed open.
  EXPECT_FALSE(prefs.selectPreferenceGroup("general"));
  EXPECT_EQ(prefs.readPreferenceInteger("levels", 0), 0);
}

}  // namespace
}  // namespace tromml::platform
