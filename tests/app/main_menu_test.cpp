// The main menu and the quit dialog on the headless device: the buttons and the dialog
// at their places, the reactions to clicked ids in their order with their pauses, held
// clicks over overlapping widgets, quitting before the frame is presented, and the
// background and cursor pictures.
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/game_state.h"
#include "gui/gui_fixture.h"
#include "gui/widgets.h"

namespace tromml::app {
namespace {

using gui::testing::distinctColours;
using gui::testing::HeadlessScreen;

struct Placed {
  std::string id, type;
  int x, y, width, height;
  std::string text;
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << p.id << " " << p.type << " (" << p.x << "," << p.y << " " << p.width << "x" << p.height << ") '"
             << p.text << "'";
}

const std::vector<Placed> kMenu = {
    {"btn_new_game", "button", 400, 200, 140, 30, "F1 NEW GAME"},
    {"btn_load_game", "button", 400, 235, 140, 30, "F2 LOAD GAME"},
    {"btn_credits", "button", 400, 270, 140, 30, "F3 CREDITS"},
    {"app_close", "button", 400, 305, 140, 30, "F4 END GAME"},
};
const std::vector<Placed> kDialog = {
    {"100", "frame", 312, 284, 400, 200, ""},
    {"101", "label", 314, 286, 395, 30, "Spiel wirklich beenden?"},
    {"104", "button", 334, 321, 120, 30, "JA,muss leider.."},
    {"105", "button", 474, 321, 100, 30, "Nee, Niemals!"},
};

std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class MainMenu : public ::testing::Test, public HeadlessScreen {
 protected:
  MainMenu() {
    state.screenState = app::kMainScreen;
    state.toolkit.styleColours = distinctColours();
    createMainMenu(state.toolkit, pf);
  }
  std::vector<Placed> widgets() const {
    std::vector<Placed> result;
    for (const gui::Widget& w : state.toolkit.widgets)
      result.push_back({w.id, w.type, w.x, w.y, w.width, w.height, w.text});
    return result;
  }
  // One widget pass and the reaction to its click, as the frame loop runs them.
  FrameOutcome clickFrame() {
    state.toolkit.clickedWidgetId.clear();
    gui::processWidgets(state.toolkit, pf);
    return reactToClick(state, pf);
  }
  void addLevel() { state.play.levels.add().map = "level1.dat"; }

  GameState state;
};

TEST_F(MainMenu, TheFourButtonsStandInAColumnAndTheDialogAtItsPlaces) {
  EXPECT_EQ(widgets(), kMenu);
  openQuitDialog(state.toolkit, state.shell, pf);
  EXPECT_EQ(widgets(), kMenu + kDialog);
  EXPECT_EQ(state.shell.dialogX, 332);
  EXPECT_EQ(state.shell.dialogY, 284);
  // The label wears the border ring; the dialog's buttons have both pictures.
  const gui::Widget& label = state.toolkit.widgets.begin()[5];
  EXPECT_EQ(pf.spritePixel(label.normalSprite, 393, 28), state.toolkit.styleColours.border);
  EXPECT_EQ(pf.spritePixel(label.normalSprite, 394, 29), platform::kBlack);
  EXPECT_FALSE(state.toolkit.widgets.begin()[6].hoverSprite.none());
  EXPECT_FALSE(state.toolkit.widgets.begin()[7].hoverSprite.none());
}

TEST_F(MainMenu, ReactionsRunByIdWithTheirPauses) {
  const struct Case {
    const char* clicked;
    bool levelListed;
    FrameOutcome outcome;
    std::uint64_t sleptMs;
    int sleeps;
    std::vector<Placed> widgetsAfter;
    app::ScreenState screenAfter;
  } cases[] = {
      {"app_close", false, FrameOutcome::Continue, 200, 1, kMenu + kDialog, app::kMainScreen},
      {"app_close1", false, FrameOutcome::Quit, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"104", false, FrameOutcome::Quit, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"105", false, FrameOutcome::Continue, 200, 1, kMenu, app::kMainScreen},
      {"btn_new_game", true, FrameOutcome::Continue, 500, 2, kDialog, app::kGameScreen},
      // With no level to play the new game does nothing at all.
      {"btn_new_game", false, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"btn_load_game", true, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"btn_credits", true, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"100", true, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"APP_CLOSE", true, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"app_close ", true, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
      {"", true, FrameOutcome::Continue, 0, 0, kMenu + kDialog, app::kMainScreen},
  };
  for (const Case& c : cases) {
    state = GameState{};
    state.screenState = app::kMainScreen;
    createMainMenu(state.toolkit, pf);
    openQuitDialog(state.toolkit, state.shell, pf);
    if (c.levelListed) addLevel();
    const std::uint64_t sleptBefore = device.totalSleptMs();
    const int sleepsBefore = device.sleepCalls();
    const std::uint32_t clockBefore = device.ticks();

    state.toolkit.clickedWidgetId = c.clicked;
    EXPECT_EQ(reactToClick(state, pf), c.outcome) << c.clicked;
    EXPECT_EQ(device.totalSleptMs() - sleptBefore, c.sleptMs) << c.clicked;
    EXPECT_EQ(device.ticks() - clockBefore, c.sleptMs) << c.clicked;
    EXPECT_EQ(device.sleepCalls() - sleepsBefore, c.sleeps) << c.clicked;
    EXPECT_EQ(widgets(), c.widgetsAfter) << c.clicked;
    EXPECT_EQ(state.screenState, c.screenAfter) << c.clicked;
  }
}

TEST_F(MainMenu, AGameAlreadyStartedIsNotStartedAgain) {
  addLevel();
  state.play.levelsStarted = 1;
  state.toolkit.clickedWidgetId = "btn_new_game";
  EXPECT_EQ(reactToClick(state, pf), FrameOutcome::Continue);
  EXPECT_EQ(state.screenState, app::kGameScreen);
  EXPECT_TRUE(state.toolkit.widgets.empty());
}

TEST_F(MainMenu, OpeningAgainPutsTheOneDialogOnTopAndOneCloseRemovesIt) {
  openQuitDialog(state.toolkit, state.shell, pf);
  std::vector<platform::SpriteHandle> firstSprites;
  for (auto w = state.toolkit.widgets.begin() + 4; w != state.toolkit.widgets.end(); ++w) {
    firstSprites.insert(firstSprites.end(), {w->normalSprite, w->hoverSprite});
  }
  // Widgets made after the dialog (the menu made again after a game) lie over it until
  // it opens again.
  createMainMenu(state.toolkit, pf);
  openQuitDialog(state.toolkit, state.shell, pf);
  openQuitDialog(state.toolkit, state.shell, pf);
  EXPECT_EQ(widgets(), kMenu + kMenu + kDialog);
  for (const platform::SpriteHandle sprite : firstSprites) {
    if (!sprite.none()) {
      EXPECT_FALSE(pf.isSprite(sprite)) << "the dialog opened first keeps its pictures";
    }
  }
  closeQuitDialog(state.toolkit, pf);
  EXPECT_EQ(widgets(), kMenu + kMenu);
}

TEST_F(MainMenu, HoldingTheButtonOnEndGameActsWhereverThePointerRests) {
  holdLeftButton(true);
  // Upper part of "F4 END GAME": under the dialog's frame and label, yet it still reacts.
  pointAt(470, 310);
  // Held for a long time, the game does not grow: one dialog, whose pictures of the frame
  // before are freed.
  std::vector<platform::SpriteHandle> previous;
  for (int frame = 1; frame <= 1000; ++frame) {
    ASSERT_EQ(clickFrame(), FrameOutcome::Continue);
    ASSERT_EQ(state.toolkit.clickedWidgetId, "app_close");
    ASSERT_EQ(widgets(), kMenu + kDialog) << "frame " << frame;
    for (const platform::SpriteHandle sprite : previous) ASSERT_FALSE(pf.isSprite(sprite)) << "frame " << frame;
    previous.clear();
    for (auto w = state.toolkit.widgets.begin() + 4; w != state.toolkit.widgets.end(); ++w) {
      for (const platform::SpriteHandle sprite : {w->normalSprite, w->hoverSprite}) {
        if (!sprite.none()) previous.push_back(sprite);
      }
    }
  }
  // Where "105" lies over it, the dialog closes and opens by turns.
  pointAt(500, 330);
  EXPECT_EQ(clickFrame(), FrameOutcome::Continue);
  EXPECT_EQ(state.toolkit.clickedWidgetId, "105");
  EXPECT_EQ(widgets(), kMenu);
  EXPECT_EQ(clickFrame(), FrameOutcome::Continue);
  EXPECT_EQ(state.toolkit.clickedWidgetId, "app_close");
  EXPECT_EQ(widgets(), kMenu + kDialog);
  EXPECT_EQ(clickFrame(), FrameOutcome::Continue);
  EXPECT_EQ(state.toolkit.clickedWidgetId, "105");
  // Where "104" lies over it, the program ends.
  openQuitDialog(state.toolkit, state.shell, pf);
  pointAt(454, 335);
  EXPECT_EQ(clickFrame(), FrameOutcome::Quit);
  EXPECT_EQ(state.toolkit.clickedWidgetId, "104");
}

TEST_F(MainMenu, TheCloseButtonAndTheYesButtonQuitBeforeTheFrameIsPresented) {
  gui::createWidget(state.toolkit, pf, "app_close1", "button", 1000, 10, 20, 20, "X", "");
  openQuitDialog(state.toolkit, state.shell, pf);
  holdLeftButton(true);
  const struct Case { int x, y; } cases[] = {{1020, 30}, {400, 321}};
  for (const Case& c : cases) {
    pointAt(c.x, c.y);
    const int presented = device.presentCalls();
    EXPECT_EQ(runFrame(state, pf), FrameOutcome::Quit) << c.x << "," << c.y;
    EXPECT_EQ(device.presentCalls(), presented) << c.x << "," << c.y;
  }
  // A frame without a quitting click is presented (the program would have ended after
  // the quits above, so their ids are not left for this frame).
  state.toolkit.clickedWidgetId.clear();
  pointAt(700, 700);
  const int presented = device.presentCalls();
  EXPECT_EQ(runFrame(state, pf), FrameOutcome::Continue);
  EXPECT_EQ(device.presentCalls(), presented + 1);
}

TEST_F(MainMenu, BackgroundAndCursorComeFromTheRegistryAtTheirPlaces) {
  const platform::Colour sky = platform::colourFromRgb(40, 90, 200);
  const platform::Colour arrow = platform::colourFromRgb(250, 250, 0);
  const platform::SpriteHandle background = pf.createSprite(1000, 700);
  pf.startDrawing(background);
  pf.drawBox(0, 0, 1000, 700, sky);
  pf.stopDrawing();
  const platform::SpriteHandle cursor = pf.createSprite(8, 8);
  pf.startDrawing(cursor);
  pf.drawBox(0, 0, 4, 4, arrow);  // the rest stays black, the colour key
  pf.stopDrawing();
  pf.setTransparentColour(cursor, platform::kBlack);
  auto& mainscreen = state.registry.resources.add();
  mainscreen.name = "mainscreen";
  mainscreen.sprite = background;
  auto& pointer = state.registry.resources.add();
  pointer.name = "cursor";
  pointer.sprite = cursor;

  const platform::Colour clear = platform::colourFromRgb(7, 7, 7);
  pointAt(600, 100);
  pf.clearScreen(clear);
  drawMainScreen(state.registry, state.clock, pf);
  drawCursor(state.registry, state.clock, pf);
  pf.flipBuffers(platform::kFlipMode);
  EXPECT_EQ(screenPixel(111, 40), clear);
  EXPECT_EQ(screenPixel(112, 39), clear);
  EXPECT_EQ(screenPixel(112, 40), sky);
  EXPECT_EQ(screenPixel(1023, 739), sky);  // clipped at the right edge
  EXPECT_EQ(screenPixel(600, 100), arrow);
  EXPECT_EQ(screenPixel(603, 103), arrow);
  EXPECT_EQ(screenPixel(604, 104), sky);  // the key lets the background through
  EXPECT_EQ(screenPixel(599, 99), sky);
}

TEST_F(MainMenu, WithoutPicturesNothingIsDrawn) {
  const platform::Colour clear = platform::colourFromRgb(7, 7, 7);
  pf.clearScreen(clear);
  drawMainScreen(state.registry, state.clock, pf);
  drawCursor(state.registry, state.clock, pf);
  pf.flipBuffers(platform::kFlipMode);
  EXPECT_EQ(screenPixel(112, 40), clear);
  EXPECT_EQ(screenPixel(0, 0), clear);
}

}  // namespace
}  // namespace tromml::app
