// The widget pass and removal on the headless device: pictures shown opaque in list
// order, hover and click edges, the click in every held frame, the last button winning,
// and removal of every widget of an id with its sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets.h"
#include "gui_fixture.h"

namespace tromml::gui {
namespace {

using platform::Colour;
using testing::distinctColours;
using testing::GuiFixture;
using testing::kClearColour;

// Widgets are created on a real headless platform, and the tests judge a pass by the presented
// pixels and by the id it reports.
class WidgetList : public ::testing::Test, public GuiFixture {
 protected:
  // With distinct colours a single pixel tells which picture, normal or hover, was shown.
  WidgetList() { toolkit.styleColours = distinctColours(); }
  std::vector<std::string> ids() {
    std::vector<std::string> result;
    for (const Widget& widget : toolkit.widgets) result.push_back(widget.id);
    return result;
  }
  // The frame loop clears the reported id at the end of every frame.
  std::string clickAfterPass() {
    // A pass leaves the id alone when no button is hit, so without this the id of an earlier pass
    // would look like a new click.
    toolkit.clickedWidgetId.clear();
    presentWidgetPass();
    return toolkit.clickedWidgetId;
  }
};

// The area runs from x to x + width and from y to y + height, both included: 400 to 540 and 200 to
// 230. That is one column and one row more than the picture covers, which ends at 539 and 229.
TEST_F(WidgetList, HoverAndClickAreasIncludeBothEnds) {
  createWidget(toolkit, pf, "btn", "button", 400, 200, 140, 30, "", "");
  const struct Case {
    int x, y;
    bool under;
  } cases[] = {
      {400, 215, true},  {540, 215, true},  {399, 215, false}, {541, 215, false}, {470, 200, true},  {470, 230, true},
      {470, 199, false}, {470, 231, false}, {400, 200, true},  {540, 230, true},  {399, 199, false}, {541, 231, false},
  };
  // Held for the whole loop, so every pass over the button reports it and needs no new press.
  holdLeftButton(true);
  for (const Case& c : cases) {
    pointAt(c.x, c.y);
    EXPECT_EQ(clickAfterPass(), c.under ? "btn" : "") << c.x << "," << c.y;
    const Colour fill = c.under ? toolkit.styleColours.background_over : toolkit.styleColours.background;
    // Three pixels into the picture, inside its fill, whatever the position of the pointer.
    EXPECT_EQ(screenPixel(403, 203), fill) << c.x << "," << c.y;
  }
}

// A 10 by 8 picture at (100, 50) covers 100 to 109 and 50 to 57. The points go along its diagonal:
// outside, margin, outline, last fill pixel, margin, outside.
TEST_F(WidgetList, PicturesAreShownOpaqueWhereTheyStand) {
  createWidget(toolkit, pf, "panel", "frame", 100, 50, 10, 8, "", "");
  presentWidgetPass();
  EXPECT_EQ(screenPixel(99, 49), kClearColour);
  EXPECT_EQ(screenPixel(100, 50), platform::kBlack);  // the margin covers the screen
  EXPECT_EQ(screenPixel(101, 51), toolkit.styleColours.border);
  EXPECT_EQ(screenPixel(108, 56), toolkit.styleColours.background);
  EXPECT_EQ(screenPixel(109, 57), platform::kBlack);
  EXPECT_EQ(screenPixel(110, 58), kClearColour);
}

// The pass looks at the state of the button, not at the moment of the press, so pressing elsewhere
// and moving onto the widget reports it too. Code that must act once per click has to see to that
// itself.
TEST_F(WidgetList, TheClickIsReportedInEveryFrameTheButtonIsHeldOverAButton) {
  createWidget(toolkit, pf, "btn", "button", 400, 200, 140, 30, "", "");
  pointAt(300, 215);
  EXPECT_EQ(clickAfterPass(), "");
  holdLeftButton(true);  // pressed beside the button
  EXPECT_EQ(clickAfterPass(), "");
  pointAt(400, 215);  // and moved onto it while held
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(clickAfterPass(), "btn") << "frame " << frame;
  holdLeftButton(false);
  EXPECT_EQ(clickAfterPass(), "");
  EXPECT_EQ(screenPixel(403, 203), toolkit.styleColours.background_over);  // hover without a click
}

TEST_F(WidgetList, OnlyButtonsReact) {
  createWidget(toolkit, pf, "panel", "frame", 0, 100, 200, 50, "", "");
  createWidget(toolkit, pf, "text", "label", 0, 100, 200, 50, "Hallo", "");
  createWidget(toolkit, pf, "bar", "progress", 0, 100, 200, 50, "50", "");
  // Type names are compared with their case, so this one is not a button.
  createWidget(toolkit, pf, "odd", "Button", 0, 100, 200, 50, "", "");
  createWidget(toolkit, pf, "flat", "button", 0, 100, 0, 50, "", "");  // no sprites
  pointAt(100, 120);
  holdLeftButton(true);
  // An id set beforehand shows that the pass neither reports one of these widgets nor clears the
  // field.
  toolkit.clickedWidgetId = "earlier";
  presentWidgetPass();
  EXPECT_EQ(toolkit.clickedWidgetId, "earlier");
}

// The pass goes through the list in order and a later hit replaces an earlier one. At x 140 the
// pointer is over first (100 to 150) and second (130 to 180), so second is reported; the frame on
// top does not shield them.
TEST_F(WidgetList, TheLastButtonUnderTheMouseWinsAlsoUnderACoveringWidget) {
  createWidget(toolkit, pf, "first", "button", 100, 100, 50, 30, "", "");
  createWidget(toolkit, pf, "second", "button", 130, 100, 50, 30, "", "");
  createWidget(toolkit, pf, "cover", "frame", 125, 90, 30, 50, "", "");
  pointAt(140, 115);
  holdLeftButton(true);
  EXPECT_EQ(clickAfterPass(), "second");
  // Both show their hover pictures; the frame lies over the overlap.
  EXPECT_EQ(screenPixel(110, 110), toolkit.styleColours.background_over);
  // x 110 belongs to the first button alone and x 170 to the second alone, so these two pixels
  // show both hover pictures beside the covering frame.
  EXPECT_EQ(screenPixel(170, 110), toolkit.styleColours.background_over);
  EXPECT_EQ(screenPixel(140, 115), toolkit.styleColours.background);

  pointAt(110, 115);
  EXPECT_EQ(clickAfterPass(), "first");
  // With the pointer off the second button its normal picture is back in the very next pass.
  EXPECT_EQ(screenPixel(170, 110), toolkit.styleColours.background);
}

TEST_F(WidgetList, AnEmptyListShowsNothingAndKeepsTheReportedId) {
  pointAt(10, 10);
  holdLeftButton(true);
  toolkit.clickedWidgetId = "kept";
  presentWidgetPass();
  EXPECT_EQ(toolkit.clickedWidgetId, "kept");
  EXPECT_EQ(screenPixel(10, 10), kClearColour);
}

// The id stands at the front, in the middle and at the end, twice as a neighbouring pair, so a
// removal that skips the entry after an erased one would leave some behind.
TEST_F(WidgetList, RemovalTakesEveryWidgetOfTheIdWithItsSprites) {
  for (const char* id : {"a", "a", "b", "a", "c", "a", "a"})
    createWidget(toolkit, pf, id, "button", 0, 0, 10, 10, "", "");
  // The handles must be copied before the removal, since the widgets that hold them are gone
  // afterwards.
  std::vector<platform::SpriteHandle> sprites;
  for (const Widget& widget : toolkit.widgets) {
    if (widget.id == "a") sprites.insert(sprites.end(), {widget.normalSprite, widget.hoverSprite});
  }
  removeWidget(toolkit, pf, "a");
  EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c"}));
  for (const platform::SpriteHandle sprite : sprites) EXPECT_FALSE(pf.isSprite(sprite));
  for (const Widget& widget : toolkit.widgets) EXPECT_TRUE(pf.isSprite(widget.hoverSprite)) << widget.id;

  removeWidget(toolkit, pf, "nobody");
  // Ids are compared with their case, so this matches nothing, just like the unknown id above.
  removeWidget(toolkit, pf, "B");
  EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c"}));

  createWidget(toolkit, pf, "d", "label", 0, 0, 10, 10, "", "");  // appended after a removal
  EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c", "d"}));
  // Empties the list one id at a time; the widgets created next must then start a proper new list
  // in order.
  removeWidget(toolkit, pf, "b");
  removeWidget(toolkit, pf, "c");
  removeWidget(toolkit, pf, "d");
  EXPECT_TRUE(toolkit.widgets.empty());
  createWidget(toolkit, pf, "e", "label", 0, 0, 10, 10, "", "");
  createWidget(toolkit, pf, "f", "label", 0, 0, 10, 10, "", "");
  EXPECT_EQ(ids(), (std::vector<std::string>{"e", "f"}));
}

TEST_F(WidgetList, RemovedWidgetsAreNoLongerShownAndTheRestKeepTheirOrder) {
  createWidget(toolkit, pf, "under", "frame", 0, 0, 40, 40, "", "");
  createWidget(toolkit, pf, "top", "button", 0, 0, 40, 40, "", "");
  // Changed between the creations so that the top frame has a colour of its own. The two earlier
  // pictures keep the colours they were drawn in, which is why the old background shows again
  // after the removal.
  toolkit.styleColours.background = platform::colourFromRgb(1, 2, 3);
  createWidget(toolkit, pf, "over", "frame", 0, 0, 40, 40, "", "");
  // Away from the button, so that its normal picture is shown.
  pointAt(500, 500);
  presentWidgetPass();
  EXPECT_EQ(screenPixel(20, 20), platform::colourFromRgb(1, 2, 3));
  removeWidget(toolkit, pf, "over");
  presentWidgetPass();
  EXPECT_EQ(screenPixel(20, 20), distinctColours().background);
  EXPECT_EQ(ids(), (std::vector<std::string>{"under", "top"}));
}

// With the option "setparent:" the picture is drawn at creation onto the frame in progress,
// without a widget pass. The widget made without the option stays invisible here because no pass
// is run.
TEST_F(WidgetList, SetParentShowsThePictureOnceOnTheFrameBeingMade) {
  const platform::SpriteHandle parent = pf.createSprite(30, 30);
  pf.clearScreen(kClearColour);
  createWidget(toolkit, pf, "shown", "frame", 300, 300, 20, 20, "", "setparent:" + std::to_string(parent.value()));
  createWidget(toolkit, pf, "dropped", "frame", 400, 300, 20, 20, "", "");
  pf.flipBuffers(platform::kFlipMode);
  EXPECT_EQ(screenPixel(310, 310), toolkit.styleColours.background);
  EXPECT_EQ(screenPixel(410, 310), kClearColour);
  for (int y = 0; y < 30; ++y) {
    // The sprite named in the option is not drawn into: it stays as black as it was created.
    for (int x = 0; x < 30; ++x) ASSERT_EQ(pf.spritePixel(parent, x, y), platform::kBlack) << x << "," << y;
  }
  // A new frame without a pass shows nothing, so the picture was drawn once and does not stay.
  pf.clearScreen(kClearColour);
  pf.flipBuffers(platform::kFlipMode);
  EXPECT_EQ(screenPixel(310, 310), kClearColour);
}

}  // namespace
}  // namespace tromml::gui
