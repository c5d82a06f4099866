// Typed text from the keyboard (UTF-8) into the game's code page: what the code page holds
// comes through, what it lacks is left out and counted, never turned into another character.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace tromml::platform {
namespace {

// Checks the conversion of typed UTF-8 alone, then the same path through Platform and a headless
// device. The first test runs a table through typedTextToCodePage and compares both the text and
// the count of refused characters. The second types into the device, where text gets through only
// while platform.textInput is on, and collects it with takeTypedText, which also empties what was
// waiting.
TEST(TypedText, KeepsWhatTheCodePageHolds_RefusesTheRest) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
    std::size_t refused;
  };
  // A refused character counts once however many bytes it has: the four-byte one gives 1. The
  // overlong slash C0 AF gives 2, one for each byte.
  const Case cases[] = {
      {"plain ASCII", "Level 7: Ende?", "Level 7: Ende?", 0},
      {"umlauts and sharp s", "M\xC3\xBChle \xC3\x9F", "M\xFChle \xDF", 0},
      {"the Windows characters in 0x80-0x9F", "\xE2\x82\xAC \xE2\x80\x9E\xE2\x80\x9C \xC5\xA0", "\x80 \x84\x93 \x8A",
       0},
      {"an arrow the code page lacks",
       "a\xE2\x86\x92"
       "b",
       "ab", 1},
      {"a four-byte character", "x\xF0\x9F\x98\x80y", "xy", 1},
      {"Cyrillic letters", "\xD0\x96\xD0\x96", "", 2},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "ab", 1},
      {"a sequence cut short at the end", "ok\xE2\x82", "ok", 1},
      {"an overlong slash", "\xC0\xAF", "", 2},
      {"a question mark is a character like any other", "?", "?", 0},
      {"nothing typed", "", "", 0},
  };
  for (const Case& c : cases) {
    // Starts at a count no case expects, so a call that never sets it fails even where 0 is right.
    std::size_t refused = 99;
    EXPECT_EQ(typedTextToCodePage(c.utf8, refused), c.expected) << c.name;
    EXPECT_EQ(refused, c.refused) << c.name;
  }
}

TEST(TypedText, ComesOnlyWhileTextInputIsOn_AndIsTakenOnce) {
  HeadlessDevice device;
  Platform platform(device);
  platform.initBaseServices();
  std::size_t refused = 0;

  device.typeText("lost");
  EXPECT_EQ(platform.takeTypedText(refused), "") << "typed while text input was off";

  platform.textInput(true);
  EXPECT_TRUE(device.textInputOn());
  device.typeText("\xC3\x84");
  // Both deliveries wait together: C3 84 becomes C4, the arrow is dropped and counted, x stays.
  device.typeText("\xE2\x86\x92x");
  EXPECT_EQ(platform.takeTypedText(refused), "\xC4x");
  EXPECT_EQ(refused, 1u);
  EXPECT_EQ(platform.takeTypedText(refused), "");
  EXPECT_EQ(refused, 0u);

  platform.textInput(false);
  device.typeText("y");
  EXPECT_EQ(platform.takeTypedText(refused), "");
}

}  // namespace
}  // namespace tromml::platform
