/*
 * Holds the level source, which keeps a file's original bytes beside its objects, against the
 * game's own loader. Both tests run over the same list of odd and broken files. The first reads
 * each file both ways, compares the results and expects an unedited save to return the input
 * bytes. The second erases and adds an object, saves, loads the result as the game does and looks
 * for the untouched records in it.
 */
#include "game/level_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_file.h"
#include "game/level_test_support.h"

namespace tromml::game {
namespace {

using testing::HeadlessPlatform;
using testing::LevelBytes;

// What the game's loader makes of the bytes.
LevelData loadedByTheGame(const std::vector<std::uint8_t>& bytes) {
  // The platform lives for this call alone; the file is closed before it goes, and the level is
  // returned by value.
  HeadlessPlatform headless;
  LevelData data;
  const platform::FileHandle file = headless.pf.openMemoryFile(bytes);
  loadLevelFromFile(data, headless.pf, file);
  headless.pf.closeFile(file);
  return data;
}

void expectSameObjects(const CursorList<LevelObject>& loaded, const std::vector<LevelObject>& expected,
                       const std::string& name) {
  // Copied into a vector so that order, number and fields are compared in one step and a mismatch
  // is printed object by object.
  EXPECT_EQ(std::vector<LevelObject>(loaded.begin(), loaded.end()), expected) << name;
}

// The name is more than a label: the edit test picks out "bytes after the last record" by it, and
// renaming that entry would silently skip its check.
struct StrangerLevel {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

// Levels from other people's hands: every text end, long texts, unknown kinds, values,
// bytes after the last record, counts that lie, files that end early.
std::vector<StrangerLevel> strangerLevels() {
  const std::string longText(300, 'x');
  // Where the cuts fall: 9 bytes off the bare header leave 23 of 32, ending inside valueCount. 6
  // bytes off the last record take the screen, the single byte and the top byte of the kind. 1
  // byte off the values leaves three bytes of the second. A text ended by a lone CR needs an x
  // whose first byte is not LF, or the two would read as one end; 96 and 1 both keep to that.
  return {
      {"empty file", {}},
      {"header only, cut short", LevelBytes().header(0, 0).cut(9).bytes()},
      {"every text end", LevelBytes()
                             .header(2, 5)
                             .int32(-7)
                             .int32(70000)
                             .record(1, "ground", std::string_view("\0", 1), 0, 0, kGround, 9, 0)
                             .record(2, "coin", "\n", 64, 64, kCoin, 0, 0)
                             .record(3, "grass", "\r", 96, 96, kGrass, 0xFF, 1)
                             .record(4, "grassr", "\r\n", -1, 2000, kGrassRight, 0, -3)
                             .record(77, "", std::string_view("\0", 1), 5, 6, 99, 1, 2)
                             .bytes()},
      {"long text and unknown kinds", LevelBytes()
                                          .header(0, 2)
                                          .record(9, longText, "\n", 33, 17, 0, 3, 4)
                                          .record(10, "?", "\r", 1, 2, -5, 0, 0)
                                          .bytes()},
      {"bytes after the last record", LevelBytes()
                                          .header(0, 1)
                                          .record(1, "coin", std::string_view("\0", 1), 32, 32, kCoin, 0, 0)
                                          .raw("junk\n")
                                          .bytes()},
      {"count beyond the records",
       LevelBytes().header(0, 1000).record(1, "coin", std::string_view("\0", 1), 32, 32, kCoin, 0, 0).bytes()},
      {"last record cut short", LevelBytes()
                                    .header(0, 2)
                                    .record(1, "coin", std::string_view("\0", 1), 32, 32, kCoin, 0, 0)
                                    .record(2, "ground", std::string_view("\0", 1), 64, 64, kGround, 0, 0)
                                    .cut(6)
                                    .bytes()},
      {"values cut short", LevelBytes().header(5, 3).int32(1).int32(2).cut(1).bytes()},
      {"negative counts", LevelBytes().header(-4, -9).raw("rest").bytes()},
  };
}

std::vector<LevelObject> objectsOf(const std::vector<SourcedObject>& sourced) {
  std::vector<LevelObject> objects;
  // Offset and size are dropped here, as the loader's objects have nothing to compare them with.
  for (const SourcedObject& one : sourced) objects.push_back(one.object);
  return objects;
}

TEST(LevelSource, StrangersLevels_ReadAsTheGameReadsThem_AndSaveUnchangedToTheSameBytes) {
  for (const StrangerLevel& level : strangerLevels()) {
    LevelSource source;
    std::vector<SourcedObject> objects;
    readLevelSource(level.bytes, source, objects);
    const LevelData game = loadedByTheGame(level.bytes);
    expectSameObjects(game.levelObjects, objectsOf(objects), level.name);
    // totalCoins is not one of the header's eight stored numbers, so both readers have to arrive
    // at it themselves.
    EXPECT_EQ(source.header.totalCoins, game.level.totalCoins) << level.name;
    EXPECT_EQ(source.values, std::vector<std::int32_t>(game.levelValues.begin(), game.levelValues.end())) << level.name;
    // Fields alone could not give this back: the kind of text end, a count of 1000 over a single
    // record, a half record and trailing bytes all have to survive the save.
    EXPECT_EQ(writeLevelSource(source, objects), level.bytes) << level.name;
  }
}

TEST(LevelSource, AnEdit_ChangesOnlyWhatWasEdited) {
  for (const StrangerLevel& level : strangerLevels()) {
    LevelSource source;
    std::vector<SourcedObject> objects;
    readLevelSource(level.bytes, source, objects);
    // Erase the second object (so at least one of the file's records is kept), add a coin
    // at the end.
    if (objects.size() >= 2) objects.erase(objects.begin() + 1);
    // Taken after the erase and before the coin is added, so the search below covers just the
    // objects that came from the file.
    const std::size_t keptRecords = objects.size();
    // Its offset and size stay as constructed, since the coin has no bytes in the file to be
    // copied from.
    SourcedObject coin;
    coin.object.objectNumber = 500;
    coin.object.objectText = kindText(kCoin);
    coin.object.x = 320;
    coin.object.y = 64;
    coin.object.kind = kCoin;
    coin.object.screen = 2;
    objects.push_back(coin);

    const std::vector<std::uint8_t> saved = writeLevelSource(source, objects);
    const LevelData game = loadedByTheGame(saved);
    // A record the file ended inside is written whole when others follow it: it reads as it did.
    expectSameObjects(game.levelObjects, objectsOf(objects), level.name);
    EXPECT_EQ(game.level.headerReal, source.header.headerReal) << level.name;
    EXPECT_EQ(game.level.headerNumber1, source.header.headerNumber1) << level.name;
    EXPECT_EQ(game.level.headerNumber4, source.header.headerNumber4) << level.name;
    EXPECT_EQ(game.level.headerNumber5, source.header.headerNumber5) << level.name;
    // The count changes with the number of objects only.
    const std::int32_t count =
        objects.size() == source.loadedObjects ? source.header.objectCount : static_cast<std::int32_t>(objects.size());
    // In the long text level two records are read, one goes and a coin comes, so the number is two
    // again and the header's own count must stand. With one record and the coin added, 2 must be
    // written.
    EXPECT_EQ(game.level.objectCount, count) << level.name;
    EXPECT_EQ(std::vector<std::int32_t>(game.levelValues.begin(), game.levelValues.end()), source.values) << level.name;
    // The untouched records are there byte for byte.
    const std::string savedText(saved.begin(), saved.end());
    std::size_t recordsFound = 0;
    for (std::size_t i = 0; i < keptRecords; ++i) {
      const SourcedObject& kept = objects[i];
      // The file's last record is known by its end, not its index, because the erase shifts the
      // list.
      if (source.lastRecordShort && kept.offset + kept.size == source.bytes.size()) continue;
      const std::string record(source.bytes.begin() + kept.offset, source.bytes.begin() + kept.offset + kept.size);
      // Both are strings with a length, so zero bytes inside a record do not end the search; the
      // position is left open because the erase moves later records.
      EXPECT_NE(savedText.find(record), std::string::npos) << level.name << " record " << i;
      ++recordsFound;
    }
    // Every level with records keeps at least one whole record to look for.
    if (source.loadedObjects > 0) {
      // Without this the loop could skip every record and the test would still pass.
      EXPECT_GE(recordsFound, 1u) << level.name;
    }
    if (std::string(level.name) == "bytes after the last record") {
      // The added coin has to go in before the trailing bytes, which stay at the very end of the
      // file.
      EXPECT_EQ(savedText.substr(saved.size() - 5), "junk\n");
    }
  }
}

}  // namespace
}  // namespace tromml::game
