/*
 * Tests the text code that carries a level's title and objects from player to player. Most levels
 * make a round trip through encodeShareCode and decodeShareCode and must come back equal; that
 * alone cannot notice a format changed on both sides, so hand-built frames and one pinned code fix
 * the format itself. The remaining tests cover refusals: levels the encoder must reject, codes the
 * decoder must reject with a fitting reason, and a good code with each character altered in turn.
 * Finding a code in pasted text is checked separately.
 */
#include "game/share_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_source.h"
#include "game/level_test_support.h"
#include "support/file_contents.h"
#include "support/share_codes.h"

namespace tromml::game {
namespace {

using testing::LevelBytes;
using tromml::testing::framed;
using tromml::testing::payload;

using testing::levelObject;

// Objects are compared in order, so a code that kept them all but sorted them would fail.
void expectSameLevel(const SharedLevel& got, const SharedLevel& want, const std::string& name) {
  EXPECT_EQ(got.title, want.title) << name;
  EXPECT_EQ(got.objects, want.objects) << name;
}

SharedLevel roundTrip(const SharedLevel& level, const std::string& name) {
  std::string reason;
  const std::optional<std::string> code = encodeShareCode(level, reason);
  EXPECT_TRUE(code) << name << ": " << reason;
  SharedLevel back;
  // If encoding failed, the empty string stands in for the code: decoding then reports its own
  // failure under the same name, where value() would throw.
  EXPECT_TRUE(decodeShareCode(code.value_or(""), back, reason)) << name << ": " << reason;
  return back;
}

// Only the objects are taken over. The file's header, its values, the kind of text end and any
// trailing bytes are left behind, so levels differing in those alone share the same code.
SharedLevel sharedFromFile(const std::vector<std::uint8_t>& bytes, std::string title) {
  LevelSource source;
  std::vector<SourcedObject> sourced;
  readLevelSource(bytes, source, sourced);
  SharedLevel level{std::move(title), {}};
  for (const SourcedObject& one : sourced) level.objects.push_back(one.object);
  return level;
}

// Strangers' levels as the tests and the fuzzers' seeds have them: every end of a text,
// off-grid objects, kinds the game does not know, odd numbers and bytes, a level cut short.
TEST(ShareCode, StrangersLevels_TravelExactly) {
  const std::string_view zero("\0", 1);
  // Each screen here lies in 0 to 255, the range a code can carry, with 255 itself in the last
  // record of the second group. The record cut short keeps to it too: its screen is gone from the
  // file and reads as zero.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } levels[] = {
      {"empty", {}},
      {"every text end, off grid", LevelBytes()
                                       .header(2, 5)
                                       .int32(-7)
                                       .int32(70000)
                                       .record(1, "ground", zero, 0, 0, kGround, 9, 0)
                                       .record(2, "coin", "\n", 64, 64, kCoin, 0, 0)
                                       .record(3, "grass", "\r", 96, 96, kGrass, 0xFF, 1)
                                       .record(4, "grassr", "\r\n", -1, 2000, kGrassRight, 0, 3)
                                       .record(77, "", zero, 5, 6, 99, 1, 2)
                                       .bytes()},
      {"unknown kinds, far off the screen",
       LevelBytes()
           .header(0, 3)
           .record(9, std::string(200, 'x'), "\n", 33, 17, 0, 3, 4)
           .record(10, "?", "\r", 1, 2, -5, 0, 0)
           .record(-2147483647 - 1, "coin", zero, 2147483647, -2147483647 - 1, 2147483647, 0, 255)
           .bytes()},
      {"the fuzzers' three objects", LevelBytes()
                                         .header(0, 3)
                                         .record(1, "ground", zero, 0, 736, kGround, 0, 0)
                                         .record(2, "coin", zero, 64, 700, kCoin, 0, 0)
                                         .record(3, "grass", zero, 1100, 736, kGrass, 0, 1)
                                         .bytes()},
      {"last record cut short", LevelBytes()
                                    .header(0, 2)
                                    .record(1, "coin", zero, 32, 32, kCoin, 0, 0)
                                    .record(2, "ground", zero, 64, 64, kGround, 0, 0)
                                    .cut(6)
                                    .bytes()},
  };
  for (const auto& level : levels) {
    // The two title bytes above 0x7F are single characters in the game's code page, so the trip
    // includes converting them and back.
    const SharedLevel shared = sharedFromFile(level.bytes, "Fremdes Level \x80 \xFC");
    expectSameLevel(roundTrip(shared, level.name), shared, level.name);
  }
}

// Random levels: grid objects in and out of order, off-grid ones, every kind, numbers,
// texts and bytes of every sort, titles from the whole code page.
SharedLevel randomLevel(std::mt19937& random) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::int32_t> anyInt(INT32_MIN, INT32_MAX);
  // 32 cells by 24 rows of 32 pixels give grid positions up to x 992 and y 736. Letters start at
  // 0x20, which keeps out the control characters the encoder refuses.
  std::uniform_int_distribution<int> cell(0, 31), row(0, 23), screen(0, kMaxMapScreens - 1), letter(0x20, 0xFF);
  SharedLevel level;
  // The remainder gives 0 up to kMaxTitleLength rounds; a letter skipped below just makes the
  // title shorter.
  for (int i = percent(random) % static_cast<int>(kMaxTitleLength + 1); i > 0; --i) {
    const char c = static_cast<char>(letter(random));
    // Left out are the backslash and 0x7F, and the five bytes for which the code page has no
    // character. A title holding one of them could not make the trip.
    if (c != '\\' && c != '\x7F' && std::string_view("\x81\x8D\x8F\x90\x9D").find(c) == std::string_view::npos)
      level.title.push_back(c);
  }
  // From 0 to 297 objects, so levels without any object occur as well.
  const int count = percent(random) * 3;
  for (int i = 0; i < count; ++i) {
    const bool grid = percent(random) < 80;
    // Nine in ten come from the four numbers starting at kGround, the rest from the whole 32-bit
    // range.
    const std::int32_t kind = percent(random) < 90 ? kGround + percent(random) % 4 : anyInt(random);
    // Mostly the text that belongs to the kind, which is empty for an unknown one; otherwise 0 to
    // 99 copies of one letter, well inside the limit of 255.
    std::string text(percent(random) < 90 ? std::string(kindText(kind))
                                          : std::string(percent(random), static_cast<char>('a' + i % 26)));
    const std::int32_t number = percent(random) < 90 ? i + 1 : anyInt(random);
    const auto byte = static_cast<std::uint8_t>(percent(random) < 90 ? 0 : percent(random) + 1);
    // Grid objects are kept to screens 0 to 3 so that they crowd together and repeat cells; the
    // others may stand at any coordinates on any screen a level can have.
    level.objects.push_back(
        grid ? levelObject(number, text, cell(random) * kCellSize, row(random) * kCellSize, kind, byte,
                           screen(random) % 4)
             : levelObject(number, text, anyInt(random), anyInt(random), kind, byte, screen(random)));
  }
  return level;
}

TEST(ShareCode, RandomLevels_TravelExactly) {
  // A fixed seed, so the level number in a failure message leads to the same level on the next run
  // of this build.
  std::mt19937 random(29);
  for (int i = 0; i < 300; ++i) {
    const SharedLevel level = randomLevel(random);
    expectSameLevel(roundTrip(level, "level " + std::to_string(i)), level, "level " + std::to_string(i));
  }
}

TEST(ShareCode, LevelsBeyondTheLimits_AreNotShared_AndSayWhy) {
  // The too-large values lie one past their limits: screen 256, a text of 256 bytes, a title of
  // 61. The backslash title is the four characters a, backslash, n and b, not a line break; the
  // tab is the control character.
  const struct {
    const char* name;
    SharedLevel level;
    const char* reason;
  } cases[] = {
      {"screen below 0", {"T", {levelObject(1, "coin", 32, 32, kCoin, 0, -3)}}, "object 1 stands on screen -3"},
      {"screen 256", {"T", {levelObject(1, "coin", 32, 32, kCoin, 0, 256)}}, "object 1 stands on screen 256"},
      {"long text", {"T", {levelObject(1, std::string(256, 'x'), 32, 32, kCoin, 0, 0)}}, "longer than 255 bytes"},
      {"long title", {std::string(61, 'x'), {}}, "longer than 60 characters"},
      {"backslash", {"a\\nb", {}}, "backslash"},
      {"control character", {"a\tb", {}}, "control character"},
  };
  for (const auto& one : cases) {
    std::string reason;
    EXPECT_FALSE(encodeShareCode(one.level, reason)) << one.name;
    EXPECT_NE(reason.find(one.reason), std::string::npos) << one.name << ": " << reason;
  }
}

std::string goodCode() {
  SharedLevel level{"Die Wiese", {}};
  // A row of ground running over onto the next screen: objects 0 to 31 fill screen 0, and object
  // 33 gets x 32 on screen 1.
  for (int i = 0; i < 40; ++i)
    level.objects.push_back(levelObject(i + 1, "ground", i % 32 * 32, 736, kGround, 0, i / 32));
  std::string reason;
  // value() throws if the level could not be encoded, so the tests that use this code stop there
  // and do not go on with an empty one.
  return encodeShareCode(level, reason).value();
}

TEST(ShareCode, TheHandWrittenFrameReadsAsTheGameWritesIt) {
  SharedLevel level;
  std::string reason;
  // A coin on the grid at cell 2 of screen 0 and an unknown kind off it (tag 0x0C).
  ASSERT_TRUE(decodeShareCode(framed(1, payload("Gr\xC3\xBCn", 2, {1, 4, 0x0C, 14, 3, 5, 2})), level, reason))
      << reason;
  // The payload carries the title as UTF-8, where ü takes two bytes; the game holds it as the
  // single byte 0xFC.
  EXPECT_EQ(level.title, "Gr\xFCn");
  ASSERT_EQ(level.objects.size(), 2u);
  EXPECT_EQ(level.objects[0].x, 64);
  EXPECT_EQ(level.objects[0].kind, kCoin);
  // The payload holds no text for this object: it is filled in from the kind.
  EXPECT_EQ(level.objects[0].objectText, "coin");
  // After the tag, 14, 3 and 5 come out as 7, -2 and -3: even numbers are halved, and odd ones
  // give the negatives, so small values of either sign stay short. The screen's 2 is taken as it
  // stands.
  EXPECT_EQ(level.objects[1].kind, 7);
  EXPECT_EQ(level.objects[1].x, -2);
  EXPECT_EQ(level.objects[1].y, -3);
  EXPECT_EQ(level.objects[1].screen, 2);
  // No number is in the payload either; the second object gets 2 from its place.
  EXPECT_EQ(level.objects[1].objectNumber, 2);
}

TEST(ShareCode, BadCodes_AreRefusedWithOneClearReason) {
  const std::string good = goodCode();
  // 5 MiB of zeros is above the 4 MiB limit but packs into a code short enough to pass the length
  // check, so the refusal has to come while unpacking.
  std::vector<std::uint8_t> zeros(std::size_t{5} << 20, 0);
  // The cases made with framed() have an intact frame, so they get as far as the version or the
  // payload's own rules. In "a cell beyond screen 255" the varint is 24 * 16384 = 393216, halved
  // to 196608. With 32 * 24 = 768 cells on a screen, 256 screens end at cell 196607, so this is
  // the first one outside. The "+" replaces the character at index 5, which the message counts
  // from one as 6.
  const struct {
    const char* name;
    std::string code;
    const char* reason;
  } cases[] = {
      {"empty", "", "the share code is empty"},
      {"truncated", good.substr(0, good.size() - 3), "damaged"},
      {"cut to one character", good.substr(0, 1), "damaged"},
      {"a letter that is not one", good.substr(0, 5) + "+" + good.substr(6), "(character 6)"},
      {"from a future version", framed(3, payload("T", 0, {})), "newer version of the game (code version 3)"},
      {"version 0", framed(0, payload("T", 0, {})), "damaged"},
      {"10 MB long", std::string(10'000'000, 'A'), "the share code is too long: more than the 1048576"},
      {"a decompression bomb", framed(1, zeros), "unpacks to more than 4 MiB"},
      {"a title outside the code page", framed(1, payload("\xCE\xA9mega", 0, {})), "code page lacks"},
      {"a title with a control code", framed(1, payload("a\x01", 0, {})), "control character"},
      {"an object on screen 256", framed(1, payload("T", 1, {0x08, 0, 0, 0x80, 0x02})), "screen 256"},
      {"a cell beyond screen 255", framed(1, payload("T", 1, {0x01, 0x80, 0x80, 0x18})), "malformed"},
      {"more objects than a level holds", framed(1, payload("T", 196609, {})), "more than 196608 objects"},
      {"a count beyond the objects", framed(1, payload("T", 3, {0x01, 2})), "malformed"},
      {"bytes after the objects", framed(1, payload("T", 0, {7})), "malformed"},
      {"an unused tag bit", framed(1, payload("T", 1, {0x81, 2})), "malformed"},
      {"a varint of six bytes", framed(1, payload("T", 1, {0x0C, 0x80, 0x80, 0x80, 0x80, 0x80, 0, 0, 0})), "malformed"},
  };
  for (const auto& one : cases) {
    SharedLevel level;
    // Filled beforehand so that the last check shows the decoder emptying its output on failure,
    // not merely leaving it alone.
    level.title = "left over";
    std::string reason;
    EXPECT_FALSE(decodeShareCode(one.code, level, reason)) << one.name;
    EXPECT_NE(reason.find(one.reason), std::string::npos) << one.name << ": " << reason;
    // The reason has to fit on one line.
    EXPECT_EQ(reason.find('\n'), std::string::npos) << one.name;
    EXPECT_TRUE(level.title.empty() && level.objects.empty()) << one.name;
  }
}

// Any one character altered, anywhere, is told from the good code.
TEST(ShareCode, EveryCodeWithOneCharacterAltered_IsRefused) {
  const std::string good = goodCode();
  // The URL-safe base64 alphabet, so each altered code is still made of valid letters and has to
  // be caught by its content. If the code's length leaves spare bits in the last character,
  // changing just those must be refused too, though the bytes stay the same.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const char replacement : letters) {
      if (replacement == good[at]) continue;
      std::string altered = good;
      altered[at] = replacement;
      SharedLevel level;
      std::string reason;
      // An ASSERT, so a broken check stops at the first altered character and does not report
      // thousands.
      ASSERT_FALSE(decodeShareCode(altered, level, reason)) << "character " << at << " as " << replacement;
    }
  }
}

TEST(ShareCode, TheCodeIsFoundInLinksAndPastedText) {
  EXPECT_EQ(shareCodeIn("  AbC-_9\n"), "AbC-_9");
  EXPECT_EQ(shareCodeIn("https://example.org/tromml/#level=AbC-_9"), "AbC-_9");
  // The code ends at the "&", so further parameters after it do no harm.
  EXPECT_EQ(shareCodeIn("https://example.org/#level=AbC&x=1\r\n"), "AbC");
  // A byte-order mark at the start, as an editor saving UTF-8 writes one, is skipped.
  EXPECT_EQ(shareCodeIn("\xEF\xBB\xBF"
                        "AbC-_9\r\n"),
            "AbC-_9");
  // The literal above is split because A, b and C are hex digits and would be drawn into the last
  // escape. The h here is none, so one literal is enough.
  EXPECT_EQ(shareCodeIn("\xEF\xBB\xBFhttps://example.org/#level=AbC"), "AbC");
  EXPECT_EQ(shareCodeIn("A\xEF\xBB\xBF"), "A\xEF\xBB\xBF") << "only at the start";
  EXPECT_EQ(shareLink("https://example.org/tromml/", "AbC"), "https://example.org/tromml/#level=AbC");
  // Without a page address there is no link to build, and the bare code is returned.
  EXPECT_EQ(shareLink("", "AbC"), "AbC");
}

// The code the README shows for the first level, pinned: a change to the code's format,
// its packing or its check would make every code players have sent unreadable, while every
// round trip above still passed.
constexpr std::string_view kFirstLevelCode = "AeN0yUxVCM9MLU7dysjAwMBECWTsY2ZkwQKbGBkbYCiOkQ0GmfsYmcCAmYk8mmGIQwCk2TDc";

TEST(ShareCode, TheReadmesCodeOfTheFirstLevel_ReadsAndIsWrittenAgainToTheLetter) {
  std::string reason;
  SharedLevel level;
  ASSERT_TRUE(decodeShareCode(kFirstLevelCode, level, reason)) << reason;
  EXPECT_EQ(level.title, "Die Wiese");
  ASSERT_EQ(level.objects.size(), 181u);
  EXPECT_EQ(std::count_if(level.objects.begin(), level.objects.end(),
                          [](const LevelObject& object) { return object.kind == kCoin; }),
            21);
  // Comparing optionals makes a failed encoding a mismatch too. Equality to the letter also pins
  // the packing, so different compressor settings show here even if the result would still decode.
  EXPECT_EQ(encodeShareCode(level, reason), std::optional<std::string>(kFirstLevelCode)) << reason;

  const std::string text = tromml::testing::contents(std::string(TROMML_SOURCE_DIR) + "/README.md");
  // The line breaks on both sides require the code to stand alone on its line, with nothing before
  // or after it.
  EXPECT_NE(text.find("\n" + std::string(kFirstLevelCode) + "\n"), std::string::npos)
      << "the README shows another code for the first level";
}

}  // namespace
}  // namespace tromml::game
