#include "game/text_end_mask.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace tromml::game {
namespace {

using Bytes = std::array<std::uint8_t, kTextEndMaskBytes>;

Bytes bytesOf(std::string_view text, std::uint8_t filler = 'x') {
  Bytes bytes;
  bytes.fill(filler);
  for (std::size_t i = 0; i < text.size() && i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

// Both ways of finding text ends give the expected mask: zero bytes, LF and CR count,
// wherever they stand, and no other byte does (also none that agrees with them in the low
// four bits or is negative as a signed char).
TEST(TextEndMask, MarksZeroLfAndCrAndNothingElse) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::uint32_t mask;
  };
  const Case cases[] = {
      {"no end in sixteen bytes", bytesOf("a text longer than sixteen bytes"), 0},
      {"CR LF marks both bytes", bytesOf("coin\r\n"), 0b110000},
      {"a lone CR", bytesOf("ab\rc"), 0b100},
      {"a zero byte", bytesOf(std::string_view("ground\0", 7)), 1u << 6},
      {"an empty text", bytesOf(std::string_view("\n", 1)), 1},
      {"the end on the last byte", bytesOf("fifteen bytes..\r"), 1u << 15},
      {"bytes alike in their low bits", bytesOf("\x1a\x1d\x8a\x8d\x80\x90\xff\x0f\x09\x0b\x0c\x0e\x20\x7f\x01\x10"), 0},
      {"every byte an end", bytesOf("", 0), 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(textEndMaskPortable(c.bytes.data()), c.mask);
    EXPECT_EQ(textEndMask(c.bytes.data()), c.mask);
  }
}

TEST(TextEndMask, EveryByteValueAtEveryPositionAgreesWithTheByteTest) {
  for (std::size_t at = 0; at < kTextEndMaskBytes; ++at) {
    for (int value = 0; value < 256; ++value) {
      Bytes bytes = bytesOf("", 'x');
      bytes[at] = static_cast<std::uint8_t>(value);
      const std::uint32_t expected = isTextEnd(static_cast<std::uint8_t>(value)) ? 1u << at : 0;
      ASSERT_EQ(textEndMask(bytes.data()), expected) << "byte " << value << " at " << at;
      ASSERT_EQ(textEndMaskPortable(bytes.data()), expected) << "byte " << value << " at " << at;
    }
  }
}

}  // namespace
}  // namespace tromml::game
