/*
 * Checks the level file's layout from two sides. Fields set by hand go through the encoder and
 * must give the bytes that LevelBytes writes, and the offset constants are then looked up in those
 * same bytes. The reader is run over a file cut short, where header and record have to be read in
 * file order because one reader moves along the bytes. The last two tests walk the table of known
 * kinds and pin how touching each kind is judged.
 */
#include "game/level_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_format.h"
#include "game/level_test_support.h"
#include "resources/default_assets.h"

namespace tromml::game {
namespace {

using testing::LevelBytes;

// The header the builder's header() writes: 1.5f, 101 to 104, the counts and 105.
LevelHeader builderHeader(std::int32_t valueCount, std::int32_t objectCount) {
  // These values have to stay in step with LevelBytes::header(), which writes valueCount before
  // objectCount and headerNumber5 last.
  LevelHeader header;
  header.headerReal = 1.5f;
  header.headerNumber1 = 101;
  header.headerNumber2 = 102;
  header.headerNumber3 = 103;
  header.headerNumber4 = 104;
  header.valueCount = valueCount;
  header.objectCount = objectCount;
  header.headerNumber5 = 105;
  return header;
}

using testing::levelObject;

// The encoder against the bytes the test builder writes field by field, and the offsets
// the loader parses at against where the encoder puts each field.
TEST(LevelLayout, TheEncoderWritesTheFileByteForByte_AndTheFieldsLieAtTheOffsets) {
  const LevelObject first = levelObject(7, "ground", -3, 224, kGround, 9, 300);
  // The byte 255 and the screen -1 have all their bits set, so a wrong width or a sign lost on the
  // way shows in the comparison.
  const LevelObject second = levelObject(8, "a text longer than the inline part", 64, 32, 77, 255, -1);
  std::vector<std::uint8_t> encoded;
  appendLevelHeader(encoded, builderHeader(0, 2));
  appendLevelRecord(encoded, first);
  appendLevelRecord(encoded, second);
  // The terminator view is given its length of 1 because a view made from the bare literal would
  // stop at the zero and be empty.
  const std::vector<std::uint8_t> written =
      LevelBytes()
          .header(0, 2)
          .record(7, "ground", std::string_view("\0", 1), -3, 224, kGround, 9, 300)
          .record(8, second.objectText.view(), std::string_view("\0", 1), 64, 32, 77, 255, -1)
          .bytes();
  EXPECT_EQ(encoded, written);

  // The cast back to signed is what lets the stored -3 compare as -3 and not as 4294967293.
  const auto int32At = [&](std::size_t at) { return static_cast<std::int32_t>(platform::readLe32(encoded, at)); };
  EXPECT_EQ(int32At(kValueCountAt), 0);
  EXPECT_EQ(int32At(kObjectCountAt), 2);
  // Offset of the first record's x: 32 bytes of header, 4 of number, the 6 letters of "ground" and
  // 1 terminator give 43. The field constants count from here, since the text before them varies
  // in length.
  const std::size_t fields = kLevelHeaderSize + kNumberSize + first.objectText.size() + 1;
  EXPECT_EQ(int32At(fields + kXAt), -3);
  EXPECT_EQ(int32At(fields + kYAt), 224);
  EXPECT_EQ(int32At(fields + kKindAt), kGround);
  EXPECT_EQ(encoded[fields + kByteAt], 9);
  EXPECT_EQ(int32At(fields + kScreenAt), 300);
  EXPECT_EQ(int32At(fields + kFieldsAfterText), 8) << "the next record's number follows the fields";
  // A record with an empty text takes 4 + 1 + 17 = 22 bytes; with "ground" it is 28, the same as
  // 43 + 17 - 32.
  EXPECT_EQ(kSmallestRecord + first.objectText.size(), fields + kFieldsAfterText - kLevelHeaderSize);
}

TEST(LevelLayout, TheReaderReadsWhatWasWritten_AndZerosPastTheEnd) {
  // The cut leaves the lowest of the screen's four bytes, which holds the 2, so the zeros read for
  // the others still give 2.
  const std::vector<std::uint8_t> bytes =
      LevelBytes().header(0, 1).record(5, "coin", "\r\n", 32, 64, kCoin, 1, 2).cut(3).bytes();
  LevelBytesReader reader(bytes);
  LevelHeader header;
  readLevelHeader(reader, header);
  EXPECT_EQ(header.headerReal, 1.5f);
  EXPECT_EQ(header.headerNumber4, 104);
  EXPECT_EQ(header.objectCount, 1);
  EXPECT_EQ(header.headerNumber5, 105);
  LevelObject read;
  readLevelRecord(reader, read);
  EXPECT_EQ(read.objectNumber, 5);
  EXPECT_EQ(read.objectText, "coin") << "CR LF is one text end";
  EXPECT_EQ(read.kind, kCoin);
  EXPECT_EQ(read.objectByte, 1);
  EXPECT_EQ(read.screen, 2) << "the screen's last three bytes were cut: zeros";
  EXPECT_TRUE(reader.pastEnd());
}

// Every kind's text, map character, picture and key tells it apart from the others, and
// its picture is one the default game has.
TEST(KindTable, EachKindIsToldApartByEveryFact) {
  std::set<std::string_view> texts;
  std::set<char> cells;
  std::set<std::string_view> pictures;
  std::set<int> keys;
  for (const KnownKind& known : kKnownKinds) {
    // Comparing addresses also rules out two entries with the same kind: the lookup could return
    // just one of them.
    EXPECT_EQ(knownKind(known.kind), &known);
    EXPECT_EQ(kindText(known.kind), known.text);
    texts.insert(known.text);
    cells.insert(known.cell);
    pictures.insert(known.picture);
    keys.insert(known.key);
    EXPECT_TRUE(known.key >= 1 && known.key <= 9) << "0 is the eraser's key";
    bool shipped = false;
    for (const resources::DefaultAsset& asset : resources::kDefaultAssets) {
      shipped = shipped || std::string_view(asset.name) == known.picture;
    }
    EXPECT_TRUE(shipped) << known.picture;
  }
  // A set drops duplicates, so its size equals the table's only if no two entries share that
  // value.
  const std::size_t kinds = std::size(kKnownKinds);
  EXPECT_EQ(texts.size(), kinds);
  EXPECT_EQ(cells.size(), kinds);
  EXPECT_EQ(pictures.size(), kinds);
  EXPECT_EQ(keys.size(), kinds);
  // A kind outside the table gives a null pointer from knownKind but an empty text from kindText,
  // so callers of the first have to test for null.
  EXPECT_EQ(knownKind(0), nullptr);
  EXPECT_EQ(kindText(77), "");
}

// What touching each kind does: the ground kills, the coin is collected and counted, grass
// and kinds the game does not know are scenery.
TEST(KindTable, OnlyTheGroundIsSolidAndOnlyTheCoinIsACoin) {
  struct Case {
    std::int32_t kind;
    bool solid;
    bool coin;
  };
  for (const Case& c : {Case{kGround, true, false}, Case{kCoin, false, true}, Case{kGrass, false, false},
                        Case{kGrassRight, false, false}, Case{0, false, false}, Case{77, false, false}}) {
    EXPECT_EQ(isSolid(c.kind), c.solid) << c.kind;
    EXPECT_EQ(isCoin(c.kind), c.coin) << c.kind;
  }
}

}  // namespace
}  // namespace tromml::game
