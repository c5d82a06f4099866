// Widget pictures, pixel for pixel: margin, outline, fill and caption of every type, the
// hover picture, the option "border", renewing, and sizes that make no sprite.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gui/widgets.h"
#include "gui_fixture.h"

namespace tromml::gui {
namespace {

using platform::Colour;
using platform::SpriteHandle;
using testing::distinctColours;
using testing::GuiFixture;

// The filled part of a progress bar has this fixed colour and its empty part is white; neither
// follows the style sheet.
constexpr Colour kProgressBlue = platform::colourFromRgb(0, 0, 200);

// One letter per colour a widget is drawn in.
char letterFor(Colour colour, const StyleColours& style) {
  // The first match wins, so the letters are unambiguous only while the style colours differ from
  // one another and from black, white and the progress blue. The two foreground colours have no
  // letter, and a caption pixel in them gives '?'.
  if (colour == platform::kBlack) return '.';
  if (colour == style.border) return 'b';
  if (colour == style.background) return 'f';
  if (colour == style.background_over) return 'o';
  if (colour == platform::kWhite) return 'w';
  if (colour == kProgressBlue) return 'p';
  return '?';
}

// The sprite as rows of letters.
std::string picture(const platform::Platform& pf, SpriteHandle sprite, const StyleColours& style) {
  // Each row ends in a line feed, so a w by h sprite gives (w + 1) * h characters and a failed
  // comparison prints as a readable picture.
  std::string rows;
  for (int y = 0; y < pf.spriteHeight(sprite); ++y) {
    for (int x = 0; x < pf.spriteWidth(sprite); ++x) rows += letterFor(pf.spritePixel(sprite, x, y), style);
    rows += '\n';
  }
  return rows;
}

// Checks the sprites themselves through their handles; no widget pass is needed to read them.
class WidgetPictures : public ::testing::Test, public GuiFixture {
 protected:
  WidgetPictures() { toolkit.styleColours = distinctColours(); }
  // New widgets are appended, so this is the one just created. A call with "renew" adds none, and
  // after it this is still the older widget. The list must not be empty.
  const Widget& last() { return *(toolkit.widgets.end() - 1); }
};

// In the normal picture the outline covers top and left up to the last pixel but one, and "border"
// closes it on the right and at the bottom. In the hover picture both lines run to the very edge
// and the option changes nothing. A label is filled with black, not with the background colour.
TEST_F(WidgetPictures, ShapesOfEveryTypeWithAndWithoutTheBorderOption) {
  const struct Case {
    const char* type;
    int width, height;
    const char* text;
    // For progress this is the value, read as a number: "$21" is 33 and fills 3 of the 10 columns,
    // "half" reads as 0, 250 counts as 100 and -7 as 0.
    const char* options;
    // Chooses which of the widget's two pictures is compared.
    bool hover;
    const char* expected;
  } cases[] = {
      // clang-format off
      {"button", 8, 6, "", "", false,
       "........\n.bbbbbb.\n.bfffff.\n.bfffff.\n.bfffff.\n........\n"},
      {"button", 8, 6, "", "", true,
       "........\n.bbbbbbb\n.booooo.\n.booooo.\n.booooo.\n.b......\n"},
      {"button", 8, 6, "", "border", false,
       "........\n.bbbbbb.\n.bffffb.\n.bffffb.\n.bbbbbb.\n........\n"},
      {"button", 8, 6, "", "border", true,
       "........\n.bbbbbbb\n.booooo.\n.booooo.\n.booooo.\n.b......\n"},
      {"frame", 7, 5, "", "", false,
       ".......\n.bbbbb.\n.bffff.\n.bffff.\n.......\n"},
      {"frame", 7, 5, "", "xxborderxx", false,
       ".......\n.bbbbb.\n.bfffb.\n.bbbbb.\n.......\n"},
      {"label", 6, 5, "", "", false,
       "......\n......\n......\n......\n......\n"},
      {"label", 6, 5, "", "border", false,
       "......\n.bbbb.\n.b..b.\n.bbbb.\n......\n"},
      // Progress: the value's share of the 10 inner columns, clamped to 0..100.
      {"progress", 13, 5, "50", "", false,
       ".............\n.bbbbbbbbbbb.\n.bpppppwwwww.\n.bpppppwwwww.\n.............\n"},
      {"progress", 13, 5, "0", "", false,
       ".............\n.bbbbbbbbbbb.\n.bwwwwwwwwww.\n.bwwwwwwwwww.\n.............\n"},
      {"progress", 13, 5, "100", "", false,
       ".............\n.bbbbbbbbbbb.\n.bpppppppppp.\n.bpppppppppp.\n.............\n"},
      {"progress", 13, 5, "250", "", false,
       ".............\n.bbbbbbbbbbb.\n.bpppppppppp.\n.bpppppppppp.\n.............\n"},
      {"progress", 13, 5, "-7", "", false,
       ".............\n.bbbbbbbbbbb.\n.bwwwwwwwwww.\n.bwwwwwwwwww.\n.............\n"},
      {"progress", 13, 5, "$21", "", false,  // 33: three of ten columns
       ".............\n.bbbbbbbbbbb.\n.bpppwwwwwww.\n.bpppwwwwwww.\n.............\n"},
      {"progress", 13, 5, "half", "", false,
       ".............\n.bbbbbbbbbbb.\n.bwwwwwwwwww.\n.bwwwwwwwwww.\n.............\n"},
      {"progress", 13, 5, "99", "border", false,
       ".............\n.bbbbbbbbbbb.\n.bpppppppppb.\n.bbbbbbbbbbb.\n.............\n"},
      // clang-format on
  };
  for (const Case& c : cases) {
    // The id is the same in each round, but without "renew" a repeated id adds another widget, so
    // last() is the one of this case.
    createWidget(toolkit, pf, "w", c.type, 10, 10, c.width, c.height, c.text, c.options);
    const Widget& widget = last();
    const SpriteHandle sprite = c.hover ? widget.hoverSprite : widget.normalSprite;
    EXPECT_EQ(picture(pf, sprite, toolkit.styleColours), c.expected)
        << c.type << " " << c.width << "x" << c.height << " text '" << c.text << "' options '" << c.options << "'"
        << (c.hover ? " hover" : "");
  }
}

// A widget of unknown type is still recorded with the type it was given; it merely has no
// pictures. The count at the end confirms that none was turned away.
TEST_F(WidgetPictures, OnlyButtonsGetAHoverPictureAndUnknownTypesGetNone) {
  const struct Case {
    const char* type;
    bool normal;
    bool hover;
  } cases[] = {
      {"button", true, true},   {"frame", true, false},        {"label", true, false}, {"progress", true, false},
      {"Button", false, false}, {"progressbar", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    createWidget(toolkit, pf, "w", c.type, 0, 0, 20, 20, "X", "border");
    EXPECT_EQ(!last().normalSprite.none(), c.normal) << c.type;
    EXPECT_EQ(!last().hoverSprite.none(), c.hover) << c.type;
    EXPECT_EQ(last().type, c.type);
  }
  EXPECT_EQ(toolkit.widgets.count(), std::size(cases));
}

// Zero, negative and huge sizes must all end without a sprite and without a crash, at extreme
// positions too. Callers can therefore meet widgets in the list whose handles are none.
TEST_F(WidgetPictures, SizesThatMakeNoSpriteLeaveTheWidgetInTheListWithoutPictures) {
  const struct Case {
    int width, height;
  } cases[] = {{0, 30}, {30, 0}, {-5, 30}, {30, -5}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {100000, 100000}};
  for (const Case& c : cases) {
    for (const char* type : {"button", "frame", "label", "progress"}) {
      // The option "setparent:" asks for the picture to be shown at once, which has to cope with
      // there being no sprite.
      createWidget(toolkit, pf, "huge", type, INT_MAX, INT_MIN, c.width, c.height, "100", "border setparent:1");
      EXPECT_TRUE(last().normalSprite.none()) << type << " " << c.width << "x" << c.height;
      EXPECT_TRUE(last().hoverSprite.none()) << type << " " << c.width << "x" << c.height;
      // Renewing finds a widget of this id that has no sprites to draw on. It must neither fail
      // nor add an entry.
      createWidget(toolkit, pf, "huge", type, 0, 0, 1, 1, "100", "renew border");
    }
  }
  // Seven sizes times four types make 28 widgets; the renewing calls add nothing to that.
  EXPECT_EQ(toolkit.widgets.count(), std::size(cases) * 4);
}

// Below 4 pixels the outline, the fill and the caption have little or no room, so their computed
// extents can turn empty or negative.
TEST_F(WidgetPictures, TinySpritesAreDrawnWithoutTrouble) {
  for (int size = 1; size <= 3; ++size) {
    createWidget(toolkit, pf, "tiny", "progress", 0, 0, size, size, "100", "border");
    createWidget(toolkit, pf, "tiny", "button", 0, 0, size, size, "WWWWWWWW", "border");
    EXPECT_EQ(pf.spriteWidth(last().hoverSprite), size);
  }
  createWidget(toolkit, pf, "tiny", "button", 0, 0, 1, 1, "", "");
  EXPECT_EQ(picture(pf, last().normalSprite, toolkit.styleColours), ".\n");
  EXPECT_EQ(picture(pf, last().hoverSprite, toolkit.styleColours), ".\n");
  createWidget(toolkit, pf, "tiny", "button", 0, 0, 2, 2, "", "");
  // The outline starts at (1, 1), and in the hover picture it runs to the last column and row. In
  // a 2 by 2 sprite that is this single pixel.
  EXPECT_EQ(picture(pf, last().hoverSprite, toolkit.styleColours), "..\n.b\n");
}

TEST_F(WidgetPictures, WidgetsMadeWhileTheColoursAreZeroAreBlackThroughout) {
  toolkit.styleColours = StyleColours{};
  // Progress is left out because its blue and white do not come from the style.
  for (const char* type : {"button", "frame", "label"}) {
    createWidget(toolkit, pf, "dark", type, 0, 0, 40, 24, "Dunkel", "border");
    for (const SpriteHandle sprite : {last().normalSprite, last().hoverSprite}) {
      for (int y = 0; y < pf.spriteHeight(sprite); ++y) {
        for (int x = 0; x < pf.spriteWidth(sprite); ++x) {
          ASSERT_EQ(pf.spritePixel(sprite, x, y), platform::kBlack) << type << " at " << x << "," << y;
        }
      }
    }
  }
}

// --- captions ------------------------------------------------------------------------

struct TextPixel {
  // Position relative to the point where the text was drawn; expectCaption() adds the caption's
  // offset in the widget.
  int x, y;
  Colour colour;
};

// Every pixel that the text, drawn at (0, 0) in the colour over a plain `under`, changes.
std::vector<TextPixel> textPixels(platform::Platform& pf, const std::string& text, Colour colour, Colour under) {
  // The scratch sprite is 300 by 40, and text beyond that is lost, so the measured texts have to
  // fit into it.
  const SpriteHandle sprite = pf.createSprite(300, 40);
  pf.startDrawing(sprite);
  // The whole sprite gets the colour first; any pixel left out would differ from `under` and be
  // counted as text.
  pf.drawBox(0, 0, 300, 40, under);
  pf.drawingMode(platform::kModeTransparentText);
  pf.drawText(0, 0, text, colour);
  pf.stopDrawing();
  std::vector<TextPixel> pixels;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 300; ++x) {
      // The colour is stored as it came out over `under`. For an exact comparison `under` must
      // therefore be the fill that the caption lies on in the widget.
      if (pf.spritePixel(sprite, x, y) != under) pixels.push_back({x, y, pf.spritePixel(sprite, x, y)});
    }
  }
  // The pixels have been copied by now, so the sprite can go.
  pf.freeSprite(sprite);
  return pixels;
}

// Checks the sprite against its plain picture (`shape`, as in the shape table) with the
// caption's pixels laid over it at the offset.
void expectCaption(platform::Platform& pf, SpriteHandle sprite, const StyleColours& style, std::string shape,
                   const std::vector<TextPixel>& caption, int offsetX, int offsetY) {
  const int width = pf.spriteWidth(sprite);
  // Without any caption pixel the comparison would pass for a widget that shows no text.
  ASSERT_FALSE(caption.empty());
  std::vector<Colour> expected;
  // Letters become colours one by one and the line feeds are skipped, so a shape may be given with
  // or without them.
  for (char letter : shape) {
    // clang-format off
    switch (letter) {
      case '.': expected.push_back(platform::kBlack); break;
      case 'b': expected.push_back(style.border); break;
      case 'f': expected.push_back(style.background); break;
      case 'o': expected.push_back(style.background_over); break;
      default: break;
    }
    // clang-format on
  }
  // Guards the indexing below: there must be exactly one colour per pixel, stored row by row.
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(width * pf.spriteHeight(sprite)));
  for (const TextPixel& p : caption) {
    const int x = p.x + offsetX;
    const int y = p.y + offsetY;
    // Also keeps the index in range: an x past the width would land in the next row of the
    // expected picture.
    ASSERT_LT(x, width - 1) << "caption runs past the fill";
    ASSERT_LT(y, pf.spriteHeight(sprite) - 1) << "caption runs past the fill";
    // Caption pixels replace what the shape had there, as the text is drawn on top of the fill.
    expected[static_cast<std::size_t>(y * width + x)] = p.colour;
  }
  for (int y = 0; y < pf.spriteHeight(sprite); ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(pf.spritePixel(sprite, x, y), expected[static_cast<std::size_t>(y * width + x)]) << x << "," << y;
    }
  }
}

// A w x h button picture without caption: normal or hover.
std::string buttonShape(int w, int h, bool hover) {
  std::string rows;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // For width 8 the top line covers x 1 to 6 in the normal picture and 1 to 7 in the hover
      // picture; the left line differs in the same way by one pixel in height.
      const bool top = y == 1 && x >= 1 && x <= (hover ? w - 1 : w - 2);
      const bool left = x == 1 && y >= 1 && y <= (hover ? h - 1 : h - 2);
      // The fill is the same area in both pictures, for 8 by 6 the columns 2 to 6 and the rows 2
      // to 4.
      const bool inside = x >= 2 && x <= w - 2 && y >= 2 && y <= h - 2;
      rows += (top || left) ? 'b' : inside ? (hover ? 'o' : 'f') : '.';
    }
  }
  return rows;
}

// Each picture has its own pair of text and fill colours, so the caption is measured separately
// for each; only the offset (4, 4) is shared.
TEST_F(WidgetPictures, TheCloseButtonShowsItsCaptionAtFourFourInBothPictures) {
  createWidget(toolkit, pf, "app_close1", "button", 1000, 10, 20, 20, "X", "");
  const StyleColours& style = toolkit.styleColours;
  expectCaption(pf, last().normalSprite, style, buttonShape(20, 20, false),
                textPixels(pf, "X", style.foreground, style.background), 4, 4);
  expectCaption(pf, last().hoverSprite, style, buttonShape(20, 20, true),
                textPixels(pf, "X", style.foreground_over, style.background_over), 4, 4);
}

TEST_F(WidgetPictures, LabelsShowTheirTextAtTwoTwoAndTheBorderRingOverIt) {
  const std::string text = "Spiel wirklich beenden?";
  createWidget(toolkit, pf, "101", "label", 314, 286, 395, 30, text, "border");
  std::string ring;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 395; ++x) {
      // One pixel inside the edge all round: columns 1 and 393 of 395, rows 1 and 28 of 30. The
      // inside stays black, as labels have no fill colour.
      const bool onRing = ((x == 1 || x == 393) && y >= 1 && y <= 28) || ((y == 1 || y == 28) && x >= 1 && x <= 393);
      ring += onRing ? 'b' : '.';
    }
  }
  expectCaption(pf, last().normalSprite, toolkit.styleColours, ring,
                textPixels(pf, text, toolkit.styleColours.foreground, platform::kBlack), 2, 2);
}

// Renewing looks the widget up by id and takes the first match. For a label it draws without
// wiping first, so old and new text end up on top of each other.
TEST_F(WidgetPictures, RenewingALabelDrawsTheNewTextOverTheOldAndKeepsTheRecord) {
  createWidget(toolkit, pf, "msg", "label", 0, 0, 60, 20, "I", "");
  createWidget(toolkit, pf, "msg", "label", 0, 0, 60, 20, "I", "");  // a second widget of the id
  // Position and size of this call are ignored, and its text goes into the picture but not into
  // the record.
  createWidget(toolkit, pf, "msg", "label", 500, 500, 10, 10, "-", "renew");
  const Widget& first = *toolkit.widgets.begin();
  const Widget& second = *(toolkit.widgets.begin() + 1);
  EXPECT_EQ(first.text, "I");
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.width, 60);
  EXPECT_EQ(toolkit.widgets.count(), 2u);
  const auto pixelsOf = [&](const std::string& text) {
    return textPixels(pf, text, toolkit.styleColours.foreground, platform::kBlack);
  };
  // Both texts show in the first widget; the second still shows only its own.
  for (const TextPixel& p : pixelsOf("I")) {
    // Compared with black and not with an exact colour, because strokes of the two texts may meet
    // in the same pixel.
    EXPECT_NE(pf.spritePixel(first.normalSprite, p.x + 2, p.y + 2), platform::kBlack);
    // The second widget has the text alone, so here the exact colour must match.
    EXPECT_EQ(pf.spritePixel(second.normalSprite, p.x + 2, p.y + 2), p.colour);
  }
  for (const TextPixel& p : pixelsOf("-")) {
    EXPECT_NE(pf.spritePixel(first.normalSprite, p.x + 2, p.y + 2), platform::kBlack);
  }
}

// Unlike a label, these two types are painted over completely, so nothing of the old picture
// remains.
TEST_F(WidgetPictures, RenewingAButtonOrProgressRedrawsTheWholePictureInTheNewColours) {
  createWidget(toolkit, pf, "go", "button", 0, 0, 8, 6, "", "");
  createWidget(toolkit, pf, "bar", "progress", 0, 0, 13, 5, "100", "");
  toolkit.styleColours.background = platform::colourFromRgb(1, 2, 3);
  toolkit.styleColours.background_over = platform::colourFromRgb(4, 5, 6);
  // A reference, so the letters below stand for the changed colours: a picture still in the old
  // ones would come out as '?'.
  const StyleColours& style = toolkit.styleColours;

  // The type, size and text given here have no effect: the widget stays a button of 8 by 6, and
  // both of its pictures are redrawn.
  createWidget(toolkit, pf, "go", "frame", 0, 0, 4, 4, "ignored", "renew");
  const Widget& button = *toolkit.widgets.begin();
  EXPECT_EQ(picture(pf, button.normalSprite, style), "........\n.bbbbbb.\n.bfffff.\n.bfffff.\n.bfffff.\n........\n");
  EXPECT_EQ(picture(pf, button.hoverSprite, style), "........\n.bbbbbbb\n.booooo.\n.booooo.\n.booooo.\n.b......\n");

  // The value 20 fills 2 of the 10 columns; the other eight, blue before, must turn white again.
  createWidget(toolkit, pf, "bar", "progress", 0, 0, 13, 5, "20", "renew");
  const Widget& bar = *(toolkit.widgets.begin() + 1);
  EXPECT_EQ(picture(pf, bar.normalSprite, style),
            ".............\n.bbbbbbbbbbb.\n.bppwwwwwwww.\n.bppwwwwwwww.\n.............\n");
  // The record keeps the text from the creation, so after a renewal it no longer tells what the
  // bar shows.
  EXPECT_EQ(bar.text, "100");
}

// "renew" never falls back to creating: with an empty list, and with a list that lacks the id,
// nothing is added.
TEST_F(WidgetPictures, RenewingAnIdThatNoWidgetHasChangesNothing) {
  createWidget(toolkit, pf, "nobody", "button", 0, 0, 8, 6, "", "renew");
  EXPECT_EQ(toolkit.widgets.count(), 0u);
  createWidget(toolkit, pf, "go", "button", 0, 0, 8, 6, "", "");
  // A copy, taken before the change, to read the untouched picture with. Had the button been
  // redrawn, its fill would match no colour in this copy and show as '?', and "border" would have
  // closed the outline.
  const StyleColours before = toolkit.styleColours;
  toolkit.styleColours.background = platform::colourFromRgb(1, 2, 3);
  createWidget(toolkit, pf, "nobody", "button", 0, 0, 8, 6, "", "renew border");
  EXPECT_EQ(toolkit.widgets.count(), 1u);
  EXPECT_EQ(picture(pf, last().normalSprite, before), "........\n.bbbbbb.\n.bfffff.\n.bfffff.\n.bfffff.\n........\n");
}

}  // namespace
}  // namespace tromml::gui
