#include "game/level_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/level_test_support.h"

namespace tromml::game {
namespace {

using testing::HeadlessPlatform;
using testing::LevelBytes;
using testing::LevelFolder;
using testing::levelObject;

std::vector<LevelObject> objectsOf(const LevelData& state) {
  return {state.levelObjects.begin(), state.levelObjects.end()};
}

std::vector<std::int32_t> valuesOf(const LevelData& state) {
  return {state.levelValues.begin(), state.levelValues.end()};
}

class LevelFileTest : public ::testing::Test {
 protected:
  void load(const LevelBytes& bytes) {
    const platform::FileHandle file = platform.pf.openMemoryFile(bytes.bytes());
    loadLevelFromFile(state, platform.pf, file);
    platform.pf.closeFile(file);
  }

  HeadlessPlatform platform;
  LevelData state;
};

TEST_F(LevelFileTest, ReadsHeaderValuesAndObjectsInFileOrder) {
  load(LevelBytes()
           .header(3, 2)
           .int32(7)
           .int32(-8)
           .int32(9)
           .record(1, "coin", std::string_view("\0", 1), 64, 96, kCoin, 5, 2)
           .record(2, "ground", std::string_view("\0", 1), 0, 736, kGround, 6, 0));
  EXPECT_EQ(state.level.headerReal, 1.5f);
  EXPECT_EQ(std::vector<std::int32_t>({state.level.headerNumber1, state.level.headerNumber2, state.level.headerNumber3,
                                       state.level.headerNumber4, state.level.valueCount, state.level.objectCount,
                                       state.level.headerNumber5}),
            std::vector<std::int32_t>({101, 102, 103, 104, 3, 2, 105}));
  EXPECT_EQ(valuesOf(state), std::vector<std::int32_t>({7, -8, 9}));
  EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(1, "coin", 64, 96, kCoin, 5, 2),
                                                        levelObject(2, "ground", 0, 736, kGround, 6, 0)}));
  EXPECT_EQ(state.level.totalCoins, 1);
}

TEST_F(LevelFileTest, EveryTextTerminatorLoadsTheSameObject) {
  for (const std::string_view terminator :
       {std::string_view("\0", 1), std::string_view("\n"), std::string_view("\r"), std::string_view("\r\n")}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(terminator)));
    clearLevel(state);
    load(LevelBytes()
             .header(0, 2)
             .record(4, "label", terminator, 32, 64, kCoin, 1, 3)
             .record(5, "", terminator, -32, 0, kGrass, 2, 0));
    EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(4, "label", 32, 64, kCoin, 1, 3),
                                                          levelObject(5, "", -32, 0, kGrass, 2, 0)}));
  }
}

TEST_F(LevelFileTest, ByteAfterALoneCrIsTheFirstByteOfX) {
  // "ab" CR, then x's bytes 5A 00 00 00: the CR ends the text alone and x reads 0x5A.
  // Had the byte been an LF it would have joined the CR; here it must not be swallowed.
  load(LevelBytes().header(0, 1).int32(1).raw("ab\r").int32(0x5A).int32(64).int32(kGround).raw("\x09").int32(1));
  EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(1, "ab", 0x5A, 64, kGround, 9, 1)}));
}

TEST_F(LevelFileTest, AllOnesAsXIsMinusOne) {
  load(LevelBytes()
           .header(0, 1)
           .int32(1)
           .raw(std::string_view("\0", 1))
           .raw("\xFF\xFF\xFF\xFF")
           .int32(32)
           .int32(kCoin)
           .raw(std::string_view("\0", 1))
           .int32(0));
  ASSERT_EQ(state.levelObjects.count(), 1u);
  EXPECT_EQ(state.levelObjects.begin()->x, -1);
}

TEST_F(LevelFileTest, NoValuesPutsTheObjectsRightAfterTheHeader) {
  const LevelBytes bytes =
      LevelBytes().header(0, 2).record(1, "a", "\n", 32, 32, kGround, 0, 0).record(2, "b", "\n", 64, 64, kCoin, 0, 1);
  load(bytes);
  EXPECT_TRUE(state.levelValues.empty());
  EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(1, "a", 32, 32, kGround, 0, 0),
                                                        levelObject(2, "b", 64, 64, kCoin, 0, 1)}));
}

TEST_F(LevelFileTest, TotalCoinsCountsKindTwelveOnEveryScreenOfTheWholeList) {
  // The loader appends; the count covers what the list held before as well.
  state.levelObjects.add().kind = kCoin;
  load(LevelBytes()
           .header(0, 6)
           .record(1, "", "\n", 0, 0, kCoin, 0, 0)
           .record(2, "", "\n", 0, 0, kCoin, 0, 5)
           .record(3, "", "\n", 0, 0, kGround, 0, 0)
           .record(4, "", "\n", 0, 0, kGrass, 0, 0)
           .record(5, "", "\n", 0, 0, kGrassRight, 0, 0)
           .record(6, "", "\n", 0, 0, 15, 0, 0));
  EXPECT_EQ(state.levelObjects.count(), 7u);
  EXPECT_EQ(state.level.totalCoins, 3);
}

// Texts of every length around the loader's short-text limit and its 16-byte search, with
// bytes that resemble text ends, each with every terminator: every object as it was written.
TEST_F(LevelFileTest, TextsOfEveryLengthWithEveryTerminatorLoadAsWritten) {
  const std::string_view terminators[] = {std::string_view("\0", 1), "\n", "\r", "\r\n"};
  const std::string_view alphabet("\x8a\x8d\x80\x1a\x1d\x0e\x0b\x09\xff\x7fzZ \x01\x10\x90", 16);
  LevelBytes bytes;
  std::vector<LevelObject> expected;
  std::int32_t number = 0;
  for (std::size_t length = 0; length <= 20; ++length) {
    for (const std::string_view terminator : terminators) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += alphabet[(i + length) % alphabet.size()];
      ++number;
      // x's first byte is never an LF that would join a lone CR.
      bytes.record(number, text, terminator, number * 32, -number, number % 2 == 0 ? kCoin : kGround,
                   static_cast<std::uint8_t>(length), number / 7);
      expected.push_back(levelObject(number, text, number * 32, -number, number % 2 == 0 ? kCoin : kGround,
                                     static_cast<std::uint8_t>(length), number / 7));
    }
  }
  LevelBytes file = LevelBytes().header(0, number);
  file.raw(bytes.text());
  load(file);
  EXPECT_EQ(objectsOf(state), expected);
  EXPECT_EQ(state.level.totalCoins, number / 2);
}

// Files that end early: the value or record that is cut short still loads, with zeros for
// its missing bytes; nothing is begun after the last byte.
TEST_F(LevelFileTest, FilesEndingEarlyLoadWhatTheyHoldWithZeroFilledFields) {
  const LevelBytes full = LevelBytes()
                              .header(2, 1)
                              .int32(0x01020304)
                              .int32(0x05060708)
                              .record(9, "text", "\n", 0x0A0B0C0D, 7, kCoin, 3, 0x11223344);
  const std::size_t header = 32, values = 8, recordStart = header + values;
  struct Case {
    const char* what;
    std::size_t length;
    std::vector<std::int32_t> values;
    std::vector<LevelObject> objects;
    std::int32_t objectCount;
  };
  const std::vector<Case> cases = {
      {"empty file", 0, {}, {}, 0},
      {"inside the header", 26, {}, {}, 0x0001},  // objectCount's low two bytes survive
      {"after the header", header, {}, {}, 1},
      {"inside a value", header + 6, {0x01020304, 0x0708}, {}, 1},
      {"inside the record number", recordStart + 2, {0x01020304, 0x05060708}, {levelObject(9, "", 0, 0, 0, 0, 0)}, 1},
      {"inside the text", recordStart + 6, {0x01020304, 0x05060708}, {levelObject(9, "te", 0, 0, 0, 0, 0)}, 1},
      {"inside the last field",
       full.bytes().size() - 1,
       {0x01020304, 0x05060708},
       {levelObject(9, "text", 0x0A0B0C0D, 7, kCoin, 3, 0x223344)},
       1},
      {"whole file",
       full.bytes().size(),
       {0x01020304, 0x05060708},
       {levelObject(9, "text", 0x0A0B0C0D, 7, kCoin, 3, 0x11223344)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearLevel(state);
    LevelBytes bytes = full;
    load(bytes.cut(full.bytes().size() - c.length));
    EXPECT_EQ(valuesOf(state), c.values);
    EXPECT_EQ(objectsOf(state), c.objects);
    EXPECT_EQ(state.level.objectCount, c.objectCount);
  }
}

TEST_F(LevelFileTest, CountsBeyondTheDataStopAtTheEndOfTheFile) {
  constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
  load(LevelBytes().header(kHuge, kHuge));  // a 32-byte file
  EXPECT_EQ(state.level.valueCount, kHuge);
  EXPECT_TRUE(state.levelValues.empty());
  EXPECT_TRUE(state.levelObjects.empty());

  clearLevel(state);
  load(LevelBytes().header(1, kHuge).int32(5).record(1, "x", "\n", 32, 32, kCoin, 0, 0));
  EXPECT_EQ(valuesOf(state), std::vector<std::int32_t>({5}));
  EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(1, "x", 32, 32, kCoin, 0, 0)}));
  EXPECT_EQ(state.level.totalCoins, 1);
}

TEST_F(LevelFileTest, NegativeCountsReadNothing) {
  load(LevelBytes()
           .header(-1, std::numeric_limits<std::int32_t>::min())
           .int32(5)
           .record(1, "x", "\n", 32, 32, kCoin, 0, 0));
  EXPECT_TRUE(state.levelValues.empty());
  EXPECT_TRUE(state.levelObjects.empty());
  EXPECT_EQ(state.level.totalCoins, 0);
}

TEST_F(LevelFileTest, ClearLevelEmptiesTheListsAndKeepsTheHeader) {
  load(LevelBytes().header(1, 1).int32(5).record(1, "x", "\n", 32, 32, kCoin, 0, 0));
  clearLevel(state);
  EXPECT_TRUE(state.levelValues.empty());
  EXPECT_TRUE(state.levelObjects.empty());
  EXPECT_EQ(state.level.objectCount, 1);
  EXPECT_EQ(state.level.totalCoins, 1);
  // After the clear the next load starts the lists afresh, in file order.
  load(LevelBytes().header(0, 2).record(1, "a", "\n", 0, 0, kGround, 0, 0).record(2, "b", "\n", 0, 0, kCoin, 0, 0));
  EXPECT_EQ(objectsOf(state), std::vector<LevelObject>(
                                  {levelObject(1, "a", 0, 0, kGround, 0, 0), levelObject(2, "b", 0, 0, kCoin, 0, 0)}));
}

// Through the real path "./data/levels/" + name, in a temporary working directory.
class LevelFileOnDiskTest : public LevelFileTest {
 protected:
  LevelFolder folder;
};

TEST_F(LevelFileOnDiskTest, LoadsANameWithAFolderPart) {
  std::filesystem::create_directories("data/levels/extra");
  folder.write("data/levels/extra/one.lvl",
               LevelBytes().header(0, 1).record(1, "c", "\n", 96, 224, kCoin, 0, 0).text());
  loadLevel(state, platform.pf, "extra/one.lvl");
  EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(1, "c", 96, 224, kCoin, 0, 0)}));
  EXPECT_EQ(state.level.totalCoins, 1);
}

TEST_F(LevelFileOnDiskTest, AMissingFileLoadsEmptyAndIsCreatedEmpty) {
  state.level.objectCount = 9;  // overwritten by the load
  loadLevel(state, platform.pf, "missing.lvl");
  EXPECT_EQ(state.level.objectCount, 0);
  EXPECT_EQ(state.level.totalCoins, 0);
  EXPECT_TRUE(state.levelObjects.empty());
  ASSERT_TRUE(folder.exists("data/levels/missing.lvl"));
  EXPECT_EQ(folder.size("data/levels/missing.lvl"), 0u);
}

// ".." in a name leads up from the levels folder, as any folder part leads down: a level
// kept beside the levels folder is read.
TEST_F(LevelFileOnDiskTest, NamesLeadingUpOutOfTheLevelsFolderAreRead) {
  std::filesystem::create_directories("data/levels/extra");
  std::filesystem::create_directories("data/shared");
  folder.write("data/shared/a.lvl", LevelBytes().header(0, 1).record(1, "c", "\n", 64, 32, kCoin, 0, 2).text());
  for (const char* name : {"../shared/a.lvl", "extra/../../shared/a.lvl", "./../shared/a.lvl"}) {
    SCOPED_TRACE(name);
    clearLevel(state);
    ::testing::internal::CaptureStderr();
    loadLevel(state, platform.pf, name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(objectsOf(state), std::vector<LevelObject>({levelObject(1, "c", 64, 32, kCoin, 0, 2)}));
    EXPECT_EQ(state.level.totalCoins, 1);
  }
}

// A missing file is created only in a folder its name reaches without "..", and a refusal
// says so on stderr; names that cannot be opened at all load empty without a word.
TEST_F(LevelFileOnDiskTest, NamesThatCannotBeOpenedLoadEmptyAndCreateNothing) {
  std::filesystem::create_directories("data/levels/extra");
  const std::vector<std::string> before = folder.contents();
  const struct Case {
    const char* name;
    const char* stderrLine;
  } cases[] = {
      {"../escaped.lvl", "tromml: ./data/levels/../escaped.lvl: not created, \"..\" leads out of its folder\n"},
      {"../../escaped.lvl", "tromml: ./data/levels/../../escaped.lvl: not created, \"..\" leads out of its folder\n"},
      {"extra/../escaped.lvl",
       "tromml: ./data/levels/extra/../escaped.lvl: not created, \"..\" leads out of its folder\n"},
      {"x/../../escaped.lvl", ""},  // x is missing: the path leads nowhere
      {"", ""},                     // the levels folder itself
      {"nofolder/level.lvl", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.level.objectCount = 9;
    ::testing::internal::CaptureStderr();
    loadLevel(state, platform.pf, c.name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderrLine);
    EXPECT_EQ(state.level.objectCount, 0);
    EXPECT_TRUE(state.levelObjects.empty());
    EXPECT_EQ(folder.contents(), before);
  }
}

// A level larger than the read buffer, with texts from empty to longer than the loader's
// record window and every terminator, so records straddle the buffer's edges: read from
// disk and from memory it gives the objects it was made of.
TEST_F(LevelFileOnDiskTest, LargeLevelsLoadAlikeAcrossBufferEdgesAndLongTexts) {
  constexpr int kObjects = 2000;
  const std::string_view terminators[] = {std::string_view("\0", 1), "\n", "\r", "\r\n"};
  LevelBytes bytes;
  bytes.header(1, kObjects).int32(42);
  std::vector<LevelObject> expected;
  for (int i = 0; i < kObjects; ++i) {
    const std::string text(static_cast<std::size_t>(i * 37 % 301), static_cast<char>('a' + i % 26));
    const std::int32_t kind = i % 3 == 0 ? kCoin : kGround;
    // x is a multiple of 32, so its first byte is never an LF that would join a lone CR.
    bytes.record(i + 1, text, terminators[i % 4], i * 32, -i, kind, static_cast<std::uint8_t>(i), i / 768);
    expected.push_back(levelObject(i + 1, text, i * 32, -i, kind, static_cast<std::uint8_t>(i), i / 768));
  }
  ASSERT_GT(bytes.bytes().size(), 2u * 65536);
  folder.write("data/levels/large.lvl", bytes.text());

  loadLevel(state, platform.pf, "large.lvl");
  EXPECT_EQ(valuesOf(state), std::vector<std::int32_t>({42}));
  EXPECT_EQ(objectsOf(state), expected);
  EXPECT_EQ(state.level.totalCoins, (kObjects + 2) / 3);

  clearLevel(state);
  load(bytes);
  EXPECT_EQ(objectsOf(state), expected);

  // Loaded with the list's cursor before its first element, the objects go to the front in
  // file order, ahead of what the list held, and the last one loaded is current.
  clearLevel(state);
  state.levelObjects.add().objectNumber = -1;
  state.levelObjects.add().objectNumber = -2;
  state.levelObjects.reset();
  loadLevel(state, platform.pf, "large.lvl");
  std::vector<LevelObject> inFront = expected;
  inFront.push_back(levelObject(-1, "", 0, 0, 0, 0, 0));
  inFront.push_back(levelObject(-2, "", 0, 0, 0, 0, 0));
  EXPECT_EQ(objectsOf(state), inFront);
  ASSERT_NE(state.levelObjects.current(), nullptr);
  EXPECT_EQ(state.levelObjects.current()->objectNumber, kObjects);
}

}  // namespace
}  // namespace tromml::game
