/*
 * Round-trips recovery contents through encodeRecovery and decodeRecovery, then feeds the decoder
 * cut, altered and older bytes to pin which RecoveryDamage it reports. The builders twoRecords and
 * kept give the same contents on each call, so a test can call them again for the expected value.
 * The damage cases edit an encoded file in place and rely on its text lines coming before the
 * level bytes, which end the file. The last test reads the title alone from a short prefix.
 */
#include "editor/recovery_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/level_test_support.h"

namespace tromml::editor {
namespace {

// The terminator is a string_view of length 1 because a plain "\0" literal would convert to an
// empty text. The level takes 86 bytes: a 32-byte header and records of 28 and 26.
std::vector<std::uint8_t> twoRecords() {
  return game::testing::LevelBytes()
      .header(0, 2)
      .record(1, "ground", std::string_view("\0", 1), 32, 64, 11, 0, 0)
      .record(2, "coin", std::string_view("\0", 1), 96, 64, 12, 0, 1)
      .bytes();
}

RecoveryContents kept(std::optional<RecoveryBase> base) {
  RecoveryContents contents;
  // The title holds a backslash and an n as two characters, not a line break, and the single byte
  // FC, which is not valid UTF-8. Both must come back unchanged.
  contents.title = "Die Wiese\\nSammle alle M\xFCnzen";
  contents.basedOn = base;
  contents.level = twoRecords();
  return contents;
}

TEST(RecoveryFormat, WhatIsWritten_IsReadBack_WithAndWithoutALevelItWasMadeTo) {
  // The bases cover none, a negative second number and the largest 64-bit one.
  for (const std::optional<RecoveryBase>& base : {std::optional<RecoveryBase>(), std::optional(RecoveryBase{88, -5}),
                                                  std::optional(RecoveryBase{0, INT64_MAX})}) {
    RecoveryContents read;
    ASSERT_EQ(decodeRecovery(encodeRecovery(kept(base)), read), RecoveryDamage::None);
    EXPECT_EQ(read.title, kept(base).title);
    EXPECT_EQ(read.basedOn, base);
    EXPECT_EQ(read.level, twoRecords());
  }
  RecoveryContents empty;
  // An empty title is still a title: it must read back as "", not as nullopt.
  empty.title = "";
  RecoveryContents read;
  ASSERT_EQ(decodeRecovery(encodeRecovery(empty), read), RecoveryDamage::None);
  EXPECT_EQ(read.title, "");
  EXPECT_TRUE(read.level.empty());
}

// Every cut of a written file is told as cut short, and is never read as a level.
TEST(RecoveryFormat, EveryCut_IsCutShort) {
  const std::vector<std::uint8_t> whole = encodeRecovery(kept(RecoveryBase{88, 1234567890123}));
  // Starts at 1 because zero bytes are reported as Empty, not Cut.
  for (std::size_t size = 1; size < whole.size(); ++size) {
    RecoveryContents read;
    read.title = "untouched";
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(decodeRecovery(cut, read), RecoveryDamage::Cut) << size << " bytes";
    EXPECT_EQ(read.title, "untouched") << "a refused file changed what was read";
  }
  RecoveryContents read;
  EXPECT_EQ(decodeRecovery({}, read), RecoveryDamage::Empty);
}

TEST(RecoveryFormat, ChangedOrAddedBytes_AreRefused) {
  const std::vector<std::uint8_t> whole = encodeRecovery(kept(std::nullopt));
  const std::string text(whole.begin(), whole.end());
  const std::size_t levelStart = whole.size() - twoRecords().size();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Flipping one bit in the first or last level byte leaves every count right, so the counts alone
  // cannot reveal the change.
  for (const std::size_t at : {levelStart, whole.size() - 1}) {
    std::vector<std::uint8_t> changed = whole;
    changed[at] ^= 0x40;
    cases.push_back({"a level byte changed", changed});
  }
  std::vector<std::uint8_t> longer = whole;
  longer.push_back(0);
  cases.push_back({"a byte after the level", longer});
  // If the wording is not found, replace throws on npos, so a case cannot silently test unchanged
  // bytes.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    return std::vector<std::uint8_t>(changed.begin(), changed.end());
  };
  const std::string titleLine = "title " + std::to_string(kept(std::nullopt).title->size());
  const std::string levelLine = "level " + std::to_string(twoRecords().size());
  // The title has 29 bytes, so the added digit makes the line claim 291.
  cases.push_back({"a title longer than it says", replaced(titleLine, titleLine + "1")});
  cases.push_back({"a count that is no number", replaced(titleLine, "title x")});
  cases.push_back({"a negative count", replaced(titleLine, "title -1")});
  cases.push_back({"no base", replaced("based-on none", "based-on")});
  cases.push_back({"a level larger than the game opens", replaced(levelLine, "level 99999999999")});
  cases.push_back({"a later version", replaced("RECOVERY 1", "RECOVERY 2")});
  for (const Case& bad : cases) {
    RecoveryContents read;
    // Only refusal is required here; the kind of damage is left open.
    EXPECT_NE(decodeRecovery(bad.bytes, read), RecoveryDamage::None) << bad.what;
  }
}

// A file of the first versions holds the level alone: taken when it is a whole level, with
// no title and no base; anything else is not a recovery.
TEST(RecoveryFormat, AFileOfTheFirstVersions_IsTakenOnlyWhenItIsAWholeLevel) {
  RecoveryContents read;
  ASSERT_EQ(decodeRecovery(twoRecords(), read), RecoveryDamage::None);
  EXPECT_FALSE(read.title);
  EXPECT_FALSE(read.basedOn);
  EXPECT_EQ(read.level, twoRecords());

  // A header that announces no records is already a whole level.
  const std::vector<std::uint8_t> noObjects = game::testing::LevelBytes().header(0, 0).bytes();
  EXPECT_EQ(decodeRecovery(noObjects, read), RecoveryDamage::None);

  std::vector<std::uint8_t> cut = twoRecords();
  cut.pop_back();
  std::vector<std::uint8_t> trailing = twoRecords();
  trailing.push_back('x');
  const std::string words = "root:x:0:0:root:/root:/bin/bash\n";
  // Without the text lines, a level missing its last byte is Garbage, not Cut. The last entry
  // announces three records and holds none.
  for (const std::vector<std::uint8_t>& bad : {cut, trailing, std::vector<std::uint8_t>(words.begin(), words.end()),
                                               game::testing::LevelBytes().header(0, 3).bytes()}) {
    EXPECT_EQ(decodeRecovery(bad, read), RecoveryDamage::Garbage);
  }
}

TEST(RecoveryFormat, TheTitle_IsReadFromTheFirstBytesAlone) {
  const std::vector<std::uint8_t> whole = encodeRecovery(kept(std::nullopt));
  // 60 bytes reach past the title but not to the file's end; 30 cannot hold the title line and its
  // 29 bytes, so no partial title may be returned.
  const std::vector<std::uint8_t> start(whole.begin(), whole.begin() + 60);
  EXPECT_EQ(recoveryTitle(start), kept(std::nullopt).title);
  EXPECT_EQ(recoveryTitle(twoRecords()), std::nullopt);
  EXPECT_EQ(recoveryTitle(std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30)), std::nullopt);
}

}  // namespace
}  // namespace tromml::editor
