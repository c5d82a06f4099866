// Drawing into pictures: boxes, outlines, blended text and colour-keyed pictures, clipped to
// the picture.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace tromml::platform {
namespace {

// Each test draws into a small image and checks the result pixel by pixel. Boxes, outlines and
// keyed pictures run from tables of positions and are compared as text rows, top row first, while
// blending is checked by colour value. Table cases each start from a new image, so one cannot
// affect another, but the text test keeps drawing into the same image and its later checks rely on
// what the earlier calls left there.
constexpr Pixel kInk = 0x0000FF;

// The picture as rows of '#' (ink) and '.' (anything else).
std::string picture(const Image& image) {
  std::string rows;
  for (int y = 0; y < image.height; ++y) {
    // The whole value is compared, so ink with anything in its top byte would show as '.'.
    for (int x = 0; x < image.width; ++x) rows += image.at(x, y) == kInk ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

TEST(Canvas, BoxesCoverColumnsXToXPlusWMinusOneClipped) {
  // A box at -1 of width 2 covers columns -1 and 0, so only column 0 is left after clipping. In
  // the INT_MAX case x + w does not fit an int, and a wrapped sum must not bring the box back into
  // view.
  const struct Case {
    int x, y, w, h;
    const char* expected;
  } cases[] = {
      {1, 1, 2, 1, "....\n.##.\n....\n"},
      {-1, -1, 2, 2, "#...\n....\n....\n"},
      {3, 2, 5, 5, "....\n....\n...#\n"},
      {-10, -10, 100, 100, "####\n####\n####\n"},
      {4, 0, 1, 1, "....\n....\n....\n"},
      {0, 3, 1, 1, "....\n....\n....\n"},
      {1, 1, 0, 2, "....\n....\n....\n"},
      {1, 1, 2, 0, "....\n....\n....\n"},
      {1, 1, -2, 2, "....\n....\n....\n"},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "....\n....\n....\n"},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, "....\n....\n....\n"},
  };
  for (const Case& c : cases) {
    Image image(4, 3);
    fillRect(image, c.x, c.y, c.w, c.h, kInk);
    EXPECT_EQ(picture(image), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(Canvas, OutlinesAreTheOutermostRing) {
  // Clipping must not move an edge inwards. The 5x5 box at (2, 1) spans columns 2 to 6 and rows 1
  // to 5, so only its top and left edges show; the 7x6 box at (-1, -1) has its whole ring outside
  // and draws nothing.
  const struct Case {
    int x, y, w, h;
    const char* expected;
  } cases[] = {
      {1, 1, 1, 1, ".....\n.#...\n.....\n.....\n"},   {1, 1, 2, 2, ".....\n.##..\n.##..\n.....\n"},
      {1, 0, 1, 3, ".#...\n.#...\n.#...\n.....\n"},   {0, 1, 3, 1, ".....\n###..\n.....\n.....\n"},
      {0, 0, 4, 4, "####.\n#..#.\n#..#.\n####.\n"},   {2, 1, 5, 5, ".....\n..###\n..#..\n..#..\n"},
      {-1, -1, 4, 4, "..#..\n..#..\n###..\n.....\n"}, {-1, -1, 7, 6, ".....\n.....\n.....\n.....\n"},
      {1, 1, 0, 3, ".....\n.....\n.....\n.....\n"},   {1, 1, 3, 0, ".....\n.....\n.....\n.....\n"},
      {1, 1, -3, -3, ".....\n.....\n.....\n.....\n"},
  };
  for (const Case& c : cases) {
    Image image(5, 4);
    outlineRect(image, c.x, c.y, c.w, c.h, kInk);
    EXPECT_EQ(picture(image), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(Canvas, TextBlendsByCoverageAndClips) {
  TextImage text;
  text.width = 3;
  text.height = 1;
  text.coverage = {0, 128, 255};
  Image image(3, 2, 0x000000);
  image.at(0, 1) = 0x102030;
  blendText(image, 0, 0, text, 0xFFFFFF);
  EXPECT_EQ(image.at(0, 0), 0x000000u);
  // Coverage 128 of white over black gives (255 * 128 + 127) / 255 = 128, which is 0x80.
  EXPECT_EQ(image.at(1, 0), 0x808080u);
  EXPECT_EQ(image.at(2, 0), 0xFFFFFFu);

  blendText(image, -2, 1, text, 0xFF0000);
  EXPECT_EQ(image.at(0, 1), 0xFF0000u) << "the last column of the text lands on column 0";
  EXPECT_EQ(image.at(1, 1), 0x000000u);

  blendText(image, 2, -1, text, 0x00FF00);  // wholly above the picture
  EXPECT_EQ(image.at(2, 0), 0xFFFFFFu);
  // The pixel underneath comes first. For red, (240 * 64 + 16 * 191 + 127) / 255 = 72, which is
  // 0x48.
  EXPECT_EQ(blendPixel(0x102030, 0xF0E0D0, 64), 0x485058u);
}

// Every channel of every blend is the rounded weighted mean, whatever the other channels
// and the unused top byte hold.
TEST(Canvas, BlendingRoundsEachChannelOfEveryValue) {
  long wrong = 0;
  for (std::uint32_t coverage = 0; coverage < 256; ++coverage) {
    for (std::uint32_t top = 0; top < 256; ++top) {
      for (std::uint32_t bottom = 0; bottom < 256; ++bottom) {
        // XOR and subtraction from 255 only reorder the 256 values, so each channel still meets
        // every pair while neighbouring channels differ, which exposes a carry between them.
        const Pixel colour = 0xAB000000u | (top ^ 0x5Au) << 16 | (255u - top) << 8 | top;
        const Pixel under = 0x12000000u | (255u - bottom) << 16 | (bottom ^ 0xA5u) << 8 | bottom;
        Pixel expected = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const std::uint32_t t = (colour >> shift) & 0xFFu;
          const std::uint32_t b = (under >> shift) & 0xFFu;
          // Adding 127 before the division rounds to the nearest value; 255 is odd, so there are
          // no ties.
          expected |= ((t * coverage + b * (255u - coverage) + 127u) / 255u) << shift;
        }
        // Mismatches are counted because the loops make 256 * 256 * 256 comparisons, and one check
        // at the end reports them.
        wrong += blendPixel(under, colour, static_cast<std::uint8_t>(coverage)) != expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Canvas, KeyedPicturesLayTheirOpaqueRunsClipped) {
  constexpr Pixel kKey = 0xFF00FF;
  Image source(3, 2, kKey);  // "#k#" over "k##"
  source.at(0, 0) = source.at(2, 0) = source.at(1, 1) = source.at(2, 1) = kInk;
  Sprite sprite(source);
  sprite.setKey(kKey);
  // At (2, 1) the top row "#k#" falls on columns 2 to 4: ink at 2, the key skipped at 3, and the
  // last ink clipped.
  const struct Case {
    int x, y;
    const char* expected;
  } cases[] = {
      {0, 0, "#.#.\n.##.\n....\n"},
      {2, 1, "....\n..#.\n...#\n"},
      {-1, -1, "##..\n....\n....\n"},
      {3, 2, "....\n....\n...#\n"},
      {4, 0, "....\n....\n....\n"},
      {0, 3, "....\n....\n....\n"},
      {-3, 0, "....\n....\n....\n"},
      {0, -2, "....\n....\n....\n"},
      {INT_MAX, INT_MAX, "....\n....\n....\n"},
      {INT_MIN, INT_MIN, "....\n....\n....\n"},
  };
  for (const Case& c : cases) {
    Image image(4, 3);
    blitRuns(image, sprite.image(), sprite.opaqueRuns(), c.x, c.y);
    std::string rows;  // '#' ink, 'k' a key pixel that should have been left out, '.' untouched
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) rows += image.at(x, y) == kInk ? '#' : image.at(x, y) == kKey ? 'k' : '.';
      rows += '\n';
    }
    EXPECT_EQ(rows, c.expected) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace tromml::platform
