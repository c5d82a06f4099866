// The picture of the game's own message box: what a player must be able to read on it, and
// where the OK button is that the box window reacts to.
#include "platform/device/message_box_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tromml::platform {
namespace {

// Draws the message box with real fonts and judges it by its pixels and by the rectangles the
// drawing reports for title bar, text and button. This helper scans a rectangle for a pixel that
// passes one of the colour tests below, so presence and absence are checked without fixing the
// glyph shapes. Rectangles are half-open, and the text and button areas are confirmed to lie
// within the image before they are scanned. Line breaking is tested apart from the drawing, with
// widths measured from the same fonts.
bool anyPixel(const Image& image, const BoxRect& area, bool (*wanted)(Pixel)) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (wanted(image.at(x, y))) return true;
    }
  }
  return false;
}

// All three colour channels must be below 64: 0x3F3F3F passes, 0x403F3F does not. Bits above the
// lowest 24 are ignored.
bool dark(Pixel p) { return ((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64; }
// An exact match, so a glyph edge blended into the background does not count as title text.
bool white(Pixel p) { return p == kBoxTitleText; }
bool iconBlue(Pixel p) { return p == kBoxIcon; }

// The far edges may equal the image size, as x + w is one past the last column: x 0 with w 280
// fits a width of 280.
bool inside(const BoxRect& inner, const Image& image) {
  return inner.x >= 0 && inner.y >= 0 && inner.x + inner.w <= image.width && inner.y + inner.h <= image.height;
}

class MessageBoxPictureTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test draws with fonts that
  // did not load.
  void SetUp() override { ASSERT_TRUE(fonts.init()); }
  FontStore fonts;
};

TEST_F(MessageBoxPictureTest, ShowsTitleTextIconAndOkButtonAsAsked) {
  const struct Case {
    const char* title;
    std::string text;
    MessageIcon icon;
  } cases[] = {
      {"INTERNAL ERROR: ressource_handling", "Cannot load ressources from file : ./data/ressources.txt",
       MessageIcon::Information},
      {"Internal error : ressource_handling", "2 RESSOURCEN konnten nicht geladen werden !", MessageIcon::None},
      {"", "", MessageIcon::None},
      {"", "", MessageIcon::Information},
      {"Lines", "first\nsecond\r\nthird", MessageIcon::None},
      {"A long text", std::string(60, 'w') + " " + std::string(200, 'x') + std::string(300, ' ') + "end",
       MessageIcon::Information},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + std::string(" / ") + c.text);
    const MessageBoxPicture box = drawMessageBoxPicture(fonts, c.title, c.text, c.icon);
    const Image& image = box.image;
    // These are ASSERTs because the pixel checks below rely on the size being right.
    ASSERT_GE(image.width, 280);
    ASSERT_LE(image.width, 1000) << "fits on the game's picture";
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
    EXPECT_EQ(image.at(0, image.height - 1), kBoxBorder);
    EXPECT_EQ(image.at(image.width - 1, image.height / 2), kBoxBorder);

    EXPECT_EQ(anyPixel(image, box.titleBar, white), *c.title != '\0') << "the title in the title bar";
    // Searched over the whole picture, so nothing but the icon may be drawn in exactly this
    // colour.
    EXPECT_EQ(anyPixel(image, {0, 0, image.width, image.height}, iconBlue), c.icon == MessageIcon::Information);
    ASSERT_TRUE(inside(box.text, image));
    EXPECT_EQ(anyPixel(image, box.text, dark), !c.text.empty()) << "the text below the title bar";

    ASSERT_TRUE(inside(box.okButton, image));
    EXPECT_EQ(box.okButton.x + box.okButton.w / 2, image.width / 2) << "OK is centred";
    EXPECT_GE(box.okButton.y, box.text.y + box.text.h) << "OK is below the text";
    // The button's middle row must stay 30 pixels above the bottom edge whatever the box height;
    // moving it would make those clicks miss.
    EXPECT_EQ(image.height - (box.okButton.y + box.okButton.h / 2), 30) << "where the real-window checks click";
    EXPECT_TRUE(anyPixel(image, box.okButton, dark)) << "the button says OK";
    EXPECT_FALSE(box.okButton.contains(box.okButton.x - 1, box.okButton.y));
    EXPECT_TRUE(box.okButton.contains(box.okButton.x + box.okButton.w - 1, box.okButton.y + box.okButton.h - 1));
    EXPECT_FALSE(box.okButton.contains(box.okButton.x, box.okButton.y + box.okButton.h));
  }
}

TEST_F(MessageBoxPictureTest, TextBreaksAtLineEndsAndAtSpacesBeyondTheWidth) {
  // Measured, not written as a number, so the cases hold for the font's real widths. A line
  // exactly this wide must still fit.
  const int twoWords = fonts.render(FontHandle::kNone, "aaa bbb")->width;
  // The space at a break is dropped, "\r\n" counts as one break, and a trailing line end leaves an
  // empty last line. Empty text gives one empty line, not none.
  const struct Case {
    std::string text;
    int maxWidth;
    std::vector<std::string> lines;
  } cases[] = {
      {"", twoWords, {""}},
      {"aaa bbb", twoWords, {"aaa bbb"}},
      {"aaa bbb ccc", twoWords, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc ddd", twoWords, {"aaa bbb", "ccc ddd"}},
      {"aaa\nbbb\r\nccc\rddd", 1000, {"aaa", "bbb", "ccc", "ddd"}},
      {"a\n\nb\n", 1000, {"a", "", "b", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapMessageText(fonts, FontHandle::kNone, c.text, c.maxWidth), c.lines);
  }
  // A word wider than a line is broken into pieces that fill the lines, none lost.
  const std::string path = "./data/" + std::string(40, 'p') + "/ressources.txt";
  const std::vector<std::string> pieces = wrapMessageText(fonts, FontHandle::kNone, "x " + path, twoWords);
  ASSERT_GE(pieces.size(), 3u);
  // The long word starts on a line of its own; it does not fill the space left after "x".
  EXPECT_EQ(pieces.front(), "x");
  std::string joined;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    joined += pieces[i];
    EXPECT_LE(fonts.render(FontHandle::kNone, pieces[i])->width, twoWords) << pieces[i];
    // The last piece holds whatever is left and may be short, so only the earlier ones must be
    // full: one more character would exceed the width.
    if (i + 1 < pieces.size()) {
      EXPECT_GT(fonts.render(FontHandle::kNone, pieces[i] + pieces[i + 1].front())->width, twoWords)
          << "each piece fills its line";
    }
  }
  EXPECT_EQ(joined, path);
}

// 5000 short lines press on the height, a million letters without a space on the word breaking,
// and the long title on the width.
TEST_F(MessageBoxPictureTest, HostileTextKeepsTheBoxBounded) {
  std::string manyLines;
  for (int i = 0; i < 5000; ++i) manyLines += "line\n";
  for (const std::string& text : {manyLines, std::string(1'000'000, 'L')}) {
    const MessageBoxPicture box = drawMessageBoxPicture(fonts, std::string(5000, 'T'), text, MessageIcon::None);
    EXPECT_LE(box.image.width, 1000);
    EXPECT_LE(box.image.height, 1000);
  }
}

}  // namespace
}  // namespace tromml::platform
