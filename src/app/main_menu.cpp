// The main menu: four buttons (only "F1 NEW GAME" and "F4 END GAME" do anything), the
// quit dialog that "F4 END GAME" opens, the background picture and the mouse cursor.
// The reactions pause briefly after acting, because a click is reported in every frame
// the mouse button stays held.
#include "app/main_menu.h"

#include <string>

#include "game/level_flow.h"
#include "gui/widgets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr int kMenuButtonX = 400;
constexpr int kMenuButtonWidth = 140;
constexpr int kMenuButtonHeight = 30;

constexpr int kDialogX = 332;
constexpr int kDialogY = 284;

constexpr int kDialogPauseMs = 200;
constexpr int kAfterLevelStartPauseMs = 300;
constexpr int kAfterMenuRemovedPauseMs = 200;

}  // namespace

void createMainMenu(GameState& state, platform::Platform& platform) {
  gui::createWidget(state, platform, "btn_new_game", "button", kMenuButtonX, 200, kMenuButtonWidth,
                    kMenuButtonHeight, "F1 NEW GAME", "");
  gui::createWidget(state, platform, "btn_load_game", "button", kMenuButtonX, 235, kMenuButtonWidth,
                    kMenuButtonHeight, "F2 LOAD GAME", "");
  gui::createWidget(state, platform, "btn_credits", "button", kMenuButtonX, 270, kMenuButtonWidth,
                    kMenuButtonHeight, "F3 CREDITS", "");
  gui::createWidget(state, platform, "app_close", "button", kMenuButtonX, 305, kMenuButtonWidth,
                    kMenuButtonHeight, "F4 END GAME", "");
}

namespace {

void removeQuitDialog(GameState& state, platform::Platform& platform) {
  gui::removeWidget(state, platform, "100");
  gui::removeWidget(state, platform, "101");
  gui::removeWidget(state, platform, "105");
  gui::removeWidget(state, platform, "104");
}

}  // namespace

// The frame sits at a fixed place; the label and the buttons are placed from the
// dialog's origin. An opening puts the dialog at the end of the widget list, over every
// widget made before it. While the button stays held on "F4 END GAME" it opens again in
// every frame: a dialog already open is taken away first, so the list holds one dialog,
// not one more in every frame. What is drawn is the same, as the copies lay exactly on
// top of one another, and one click on "Nee, Niemals!" closes it as before.
void openQuitDialog(GameState& state, platform::Platform& platform) {
  removeQuitDialog(state, platform);
  gui::createWidget(state, platform, "100", "frame", 312, 284, 400, 200, "", "");
  state.dialogX = kDialogX;
  state.dialogY = kDialogY;
  gui::createWidget(state, platform, "101", "label", state.dialogX - 18, state.dialogY + 2, 395, 30,
                    "Spiel wirklich beenden?", "border");
  gui::createWidget(state, platform, "104", "button", state.dialogX + 2, state.dialogY + 37, 120, 30,
                    "JA,muss leider..", "");
  gui::createWidget(state, platform, "105", "button", state.dialogX + 142, state.dialogY + 37, 100, 30,
                    "Nee, Niemals!", "");
  platform.sleepMs(kDialogPauseMs);
}

void closeQuitDialog(GameState& state, platform::Platform& platform) {
  removeQuitDialog(state, platform);
  platform.sleepMs(kDialogPauseMs);
}

void startGame(GameState& state, platform::Platform& platform) {
  // With no level in the list there is nothing to play: the click does nothing at all,
  // and the player stays on the main menu with its buttons.
  if (state.levels.empty()) return;
  if (state.levelsStarted == 0) game::startNextLevel(state, platform);
  platform.sleepMs(kAfterLevelStartPauseMs);
  state.screenState = kGameScreen;
  gui::removeWidget(state, platform, "btn_new_game");
  gui::removeWidget(state, platform, "btn_load_game");
  gui::removeWidget(state, platform, "btn_credits");
  gui::removeWidget(state, platform, "app_close");
  platform.sleepMs(kAfterMenuRemovedPauseMs);
}

// The ids are tested in a fixed order and compared whole; one id is reported per frame,
// so at most one reaction runs. "F2 LOAD GAME", "F3 CREDITS" and unknown ids do nothing.
FrameOutcome reactToClick(GameState& state, platform::Platform& platform) {
  const std::string& clicked = state.clickedWidgetId;
  if (clicked == "app_close") {
    openQuitDialog(state, platform);
  } else if (clicked == "app_close1" || clicked == "104") {
    // The title bar's close button and the dialog's yes-button quit at once, unasked.
    return FrameOutcome::Quit;
  } else if (clicked == "105") {
    closeQuitDialog(state, platform);
  } else if (clicked == "btn_new_game") {
    startGame(state, platform);
  }
  return FrameOutcome::Continue;
}

// The background is drawn at (112, 40) whatever its size; a missing picture leaves the
// frame's clear colour showing.
void drawMainScreen(GameState& state, platform::Platform& platform) {
  platform.displaySprite(resources::lookupResource(state, "mainscreen"), 112, 40);
}

// The cursor picture's top-left corner follows the pointer; its colour key is left out.
void drawCursor(GameState& state, platform::Platform& platform) {
  platform.displayTransparentSprite(resources::lookupResource(state, "cursor"), platform.mouseX(),
                                    platform.mouseY());
}

}  // namespace tromml::app
