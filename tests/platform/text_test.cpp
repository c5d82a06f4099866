// The byte-string helpers at the edges the resource list, style sheet and level flow rely on.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tromml::platform {
namespace {

// Tables of inputs and expected answers drive the byte-string helpers through their edge cases.
// Each table's loop calls the helper row by row and adds the input to the failure message; a
// failed EXPECT does not stop the loop, so one run shows all the bad rows. Texts are std::string
// rather than C strings, because some rows hold a zero byte and pass their length explicitly. The
// number tests come in a pair: what numberToText writes is read back by parseNumber.
struct TextCase {
  std::string text;
  std::string expected;
};

// A tab or line break is kept and also ends the trimming: " \t x \t " loses just its outer spaces
// and gives "\t x \t".
TEST(TextTrim, RemovesOnlySpacesAtBothEnds) {
  const TextCase cases[] = {
      {"", ""},
      {"    ", ""},
      {"  sprite:coin ./a.bmp  ", "sprite:coin ./a.bmp"},
      {"a  b", "a  b"},
      {"\tsprite\t", "\tsprite\t"},
      {" \t x \t ", "\t x \t"},
      {"\n x\r", "\n x\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.text), c.expected) << '"' << c.text << '"';
}

// One row serves both left and right, called with the same count.
struct CountCase {
  std::string text;
  int n;
  std::string left;
  std::string right;
};

// A count above the length gives the whole text, and zero or less gives nothing. INT_MAX and
// INT_MIN are there because arithmetic on the count could overflow. In the first row the text has
// 16 bytes, so the right 11 start after "trans" and overlap the left 11.
TEST(TextLeftRight, TakeAtMostTheLengthAndNothingForNonPositiveCounts) {
  const CountCase cases[] = {
      {"transsprite:coin", 11, "transsprite", "sprite:coin"},
      {"abc", 1, "a", "c"},
      {"abc", 3, "abc", "abc"},
      {"abc", 4, "abc", "abc"},
      {"abc", INT_MAX, "abc", "abc"},
      {"abc", 0, "", ""},
      {"abc", -1, "", ""},
      {"abc", INT_MIN, "", ""},
      {"", 2, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(left(c.text, c.n), c.left) << c.text << ' ' << c.n;
    EXPECT_EQ(right(c.text, c.n), c.right) << c.text << ' ' << c.n;
  }
}

struct FieldCase {
  std::string text;
  int n;
  std::string separator;
  std::string expected;
};

// Fields count from 1, and a separator at the start makes field 1 empty. A field past the last one
// is also empty, so the result alone can't tell a missing field from an empty one. An empty
// separator gives an empty result even for field 1. With ":;" the split is at the colon and the
// semicolon plays no part, so "setparent:12:x" has "12" as field 2.
TEST(TextStringField, SplitsAtEveryOccurrenceOfTheSeparatorsFirstByte) {
  const FieldCase cases[] = {
      {"sprite:coin ./data/coin.bmp", 1, " ", "sprite:coin"},
      {"sprite:coin ./data/coin.bmp", 2, " ", "./data/coin.bmp"},
      {"sprite:coin ./data/coin.bmp", 3, " ", ""},
      {"sprite:coin", 2, ":", "coin"},
      {"spritecoin", 2, ":", ""},
      {"spritecoin", 1, ":", "spritecoin"},
      // Two separators in a row make an empty field between them.
      {"sprite:coin  ./data/coin.bmp", 2, " ", ""},
      {"sprite:coin  ./data/coin.bmp", 3, " ", "./data/coin.bmp"},
      {"foreground 5 ", 2, " ", "5"},
      {"foreground ", 2, " ", ""},
      {" lead", 1, " ", ""},
      {" lead", 2, " ", "lead"},
      // n below 1 counts as 1.
      {"a b", 0, " ", "a"},
      {"a b", -7, " ", "a"},
      {"a b", INT_MIN, " ", "a"},
      {"a b", INT_MAX, " ", ""},
      {"", 1, " ", ""},
      {"a b", 1, "", ""},
      // Only the first byte of the separator counts: "\n" written as two characters splits at the backslash.
      {"Level 1\\nFind every coin", 1, "\\n", "Level 1"},
      {"Level 1\\nFind every coin", 2, "\\n", "nFind every coin"},
      {"No backslash here", 1, "\\n", "No backslash here"},
      {"setparent:12:x", 2, ":;", "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringField(c.text, c.n, c.separator), c.expected)
        << '"' << c.text << "\" field " << c.n << " at \"" << c.separator << '"';
  }
}

struct FindCase {
  std::string text;
  std::string needle;
  int expected;
};

// Counting from 1 leaves 0 free to mean no match: "my " takes three bytes, so "background_over" is
// found at 4. The match is on plain bytes, so "borderline" also contains "border" and a hit does
// not prove a whole word. An empty needle gives 0, unlike std::string::find, which finds it at the
// start. A zero byte does not end the search.
TEST(TextFindString, GivesOneBasedPositionOfFirstMatchOrZero) {
  const FindCase cases[] = {
      {"border 5", "border", 1},
      {"my background_over 5", "background_over", 4},
      {"borderline 7", "border", 1},
      {"a border and a border", "border", 3},
      {"BORDER 5", "border", 0},
      {"bord", "border", 0},
      {"", "x", 0},
      {"abc", "", 0},
      {std::string("ab\0c", 4), "c", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(findString(c.text, c.needle), c.expected) << c.text << " / " << c.needle;
}

// Capitals move up by 0x20, so 0xC0 becomes 0xE0. 0xD7 lies inside the upper range and still stays
// put. '@', '[', 0xBF and 0xDF are the bytes just outside the ranges.
TEST(TextLetterCase, LowerCaseMovesOnlyAsciiCapitalsAndC0ToDE) {
  const TextCase cases[] = {
      {"./data/Coin.PNG", "./data/coin.png"},
      {"@AZ[", "@az["},
      {"`az{", "`az{"},
      {"\xBF\xC0\xD6\xD7\xDE\xDF", "\xBF\xE0\xF6\xF7\xFE\xDF"},
      {"\xE0\xFE\xFF", "\xE0\xFE\xFF"},
      {std::string("A\0B", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(lowerCase(c.text), c.expected) << c.text;
}

// This mirrors lowerCase: letters move down by 0x20, and 0xF7 inside the range stays. 0xFF must
// stay as well, since it would become 0xDF, which lowerCase does not turn back.
TEST(TextLetterCase, UpperCaseMovesOnlyAsciiSmallLettersAndE0ToFE) {
  const TextCase cases[] = {
      {"duskwire_visual_gui_stylesheet v1", "DUSKWIRE_VISUAL_GUI_STYLESHEET V1"},
      {"`az{", "`AZ{"},
      {"@AZ[", "@AZ["},
      {"\xDF\xE0\xF6\xF7\xFE\xFF", "\xDF\xC0\xD6\xD7\xDE\xFF"},
      {"\xC0\xDE", "\xC0\xDE"},
  };
  for (const auto& c : cases) EXPECT_EQ(upperCase(c.text), c.expected) << c.text;
}

struct NumberCase {
  std::string text;
  std::int32_t expected;
};

// The order is fixed: spaces and tabs, at most one sign, an optional $ for hex or % for binary,
// then digits at once. That is why "-$10" is -16 but "$-5" and "- 5" are 0. A line break is not
// skipped. The number ends at the first byte that is no digit of its base, so "%102" reads as
// binary 10.
TEST(TextParseNumber, ReadsDecimalHexAndBinaryUpToTheFirstOtherByte) {
  // In the last row the literal is split after \0, because "\05" would be read as one octal
  // escape.
  const NumberCase cases[] = {
      {"42", 42},
      {"  \t-17 apples", -17},
      {"+5", 5},
      {"007", 7},
      {"12 34", 12},
      {"1.5", 1},
      {"12$3", 12},
      {"$FF", 255},
      {"$ff", 255},
      {"$0000FF", 255},
      {"$FF0000", 16711680},
      {"$ffffff", 16777215},
      {"-$10", -16},
      {"$1g", 1},
      {"%101", 5},
      {"-%11", -3},
      {"%102", 2},
      {"%2", 0},
      // No digits.
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"%", 0},
      {"abc", 0},
      {"+-5", 0},
      {"$-5", 0},
      {"- 5", 0},
      {" $ 5", 0},
      {"\n5", 0},
      {std::string("\0"
                   "5",
                   2),
       0},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.expected) << '"' << c.text << '"';
}

// Only the low 32 bits are kept: 4294967301 - 4294967296 leaves 5, and the ninth hex digit from
// the right in $123456789 drops out. The row of twenty nines does not fit 64 bits either, so the
// value has to wrap while digits are read, not be capped.
TEST(TextParseNumber, WrapsLikeA32BitTwosComplementInteger) {
  const NumberCase cases[] = {
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MIN},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MAX},
      {"4294967295", -1},
      {"4294967296", 0},
      {"4294967301", 5},
      {"99999999999999999999", 1661992959},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$123456789", 0x23456789},
      {"-$80000000", INT32_MIN},
      {"%11111111111111111111111111111111", -1},
      {"%100000000000000000000000000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.expected) << c.text;
}

TEST(TextNumberToText, WritesDecimalWithMinusForNegatives) {
  EXPECT_EQ(numberToText(0), "0");
  EXPECT_EQ(numberToText(3), "3");
  EXPECT_EQ(numberToText(-1), "-1");
  EXPECT_EQ(numberToText(INT32_MAX), "2147483647");
  // INT32_MIN has no positive counterpart in 32 bits, so its digits can't be had by negating it as
  // an int32_t.
  EXPECT_EQ(numberToText(INT32_MIN), "-2147483648");
  // Writing and reading must cancel out, also at both ends of the range.
  for (const std::int32_t value : {INT32_MIN, -1, 0, 16777215, INT32_MAX}) {
    EXPECT_EQ(parseNumber(numberToText(value)), value);
  }
}

}  // namespace
}  // namespace tromml::platform
