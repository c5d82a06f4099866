// Fonts by face name through fontconfig, and texts rendered into coverage masks.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tromml::platform {
namespace {

// Counts the pixels with any coverage at all, so a test can tell a drawn text from a mask that has
// the right size but is blank.
int inkedPixels(const TextImage& text) {
  return static_cast<int>(
      std::count_if(text.coverage.begin(), text.coverage.end(), [](std::uint8_t c) { return c > 0; }));
}

class Fonts : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests below can rely on an
  // initialised store.
  void SetUp() override { ASSERT_TRUE(fonts.init()); }
  FontStore fonts;
};

TEST_F(Fonts, ArialLoadsAndDrawsAtDesktopPointSizes) {
  const FontHandle arial = fonts.loadFont("Arial", 30);
  ASSERT_FALSE(arial.none());
  const auto text = fonts.render(arial, "Level 1");
  ASSERT_GT(text->width, 0);
  EXPECT_EQ(text->coverage.size(), static_cast<std::size_t>(text->width) * text->height);
  EXPECT_GT(inkedPixels(*text), 50);
  // 30 points at 96 dots per inch are 40 pixels to the em; the line is a little taller.
  EXPECT_GE(text->height, 40);
  EXPECT_LE(text->height, 52);

  // The same face at another size must get a handle of its own; rendering through it proves that
  // the size belongs to the handle.
  const FontHandle small = fonts.loadFont("Arial", 10);
  ASSERT_FALSE(small.none());
  EXPECT_NE(small, arial);
  EXPECT_LT(fonts.render(small, "Level 1")->width, text->width);
}

TEST_F(Fonts, DefaultFontFitsSixteenPixelRows) {
  const auto text = fonts.render(FontHandle::kNone, "Coins: 12 Lives: 3 yg");
  ASSERT_GT(inkedPixels(*text), 0);
  EXPECT_LE(text->height, 16);
  EXPECT_GE(text->height, 12);
  // Bytes are the game's code page: the umlaut draws a glyph of its own.
  EXPECT_GT(fonts.render(FontHandle::kNone, "\xDC")->width, 0);
}

TEST_F(Fonts, FreedAndUnknownHandlesUseTheDefaultFont) {
  const FontHandle font = fonts.loadFont("Arial", 40);
  ASSERT_FALSE(font.none());
  // Measured before the font is freed, so the later comparison shows that the fallback is a
  // smaller font and not the old one still in use.
  const int big = fonts.render(font, "Tromml")->width;
  fonts.freeFont(font);
  const auto fallback = fonts.render(font, "Tromml");
  EXPECT_EQ(fallback->width, fonts.render(FontHandle::kNone, "Tromml")->width);
  EXPECT_LT(fallback->width, big);
  // The store is new for this test and has loaded one font, so 12345 stands for a handle it never
  // gave out.
  EXPECT_EQ(fonts.render(FontHandle{12345}, "Tromml")->width, fallback->width);
  fonts.freeFont(font);  // twice does nothing
  fonts.freeFont(FontHandle::kNone);
}

TEST_F(Fonts, UnknownFacesGetFontconfigsFallbackFace) {
  const FontHandle font = fonts.loadFont("No Such Face At All", 20);
  ASSERT_FALSE(font.none());
  EXPECT_GT(inkedPixels(*fonts.render(font, "abc")), 0);
}

TEST_F(Fonts, RefusedSizesAndEmptyTexts) {
  // Zero, negative and oversized point sizes are refused through the none handle, not through an
  // exception.
  for (int points : {0, -5, 100000}) EXPECT_TRUE(fonts.loadFont("Arial", points).none()) << points;
  const auto empty = fonts.render(FontHandle::kNone, "");
  EXPECT_EQ(empty->width, 0);
  EXPECT_EQ(empty->height, 0);
  EXPECT_TRUE(empty->coverage.empty());
}

TEST_F(Fonts, HandlesAreNeverReusedAndClearClosesAll) {
  const std::string line = "Coins collected: 10";
  const FontHandle first = fonts.loadFont("Arial", 12);
  fonts.freeFont(first);
  const FontHandle second = fonts.loadFont("Arial", 12);
  // Greater, not merely different: a stale handle can then never come to name a font loaded later.
  EXPECT_GT(second, first);
  const int defaultWidth = fonts.render(FontHandle::kNone, line)->width;
  // Without this difference the equal widths after clear() would prove nothing.
  ASSERT_NE(fonts.render(second, line)->width, defaultWidth);
  fonts.clear();
  EXPECT_EQ(fonts.render(second, line)->width, defaultWidth);
  // Clearing closes the fonts but does not restart the numbering.
  EXPECT_GT(fonts.loadFont("Arial", 12), second);
}

}  // namespace
}  // namespace tromml::platform
