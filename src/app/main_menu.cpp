// The main menu: four buttons (only "F1 NEW GAME" and "F4 END GAME" do anything), the
// quit dialog that "F4 END GAME" opens, the background picture and the mouse cursor.
// The reactions pause briefly after acting, because a click is reported in every frame
// the mouse button stays held.
#include "app/main_menu.h"

#include <string>

#include "app/game_driver.h"
#include "app/modes.h"
#include "gui/widgets.h"
#include "resources/default_assets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

// The ids the reactions answer to.
constexpr const char* kNewGameId = "btn_new_game";
constexpr const char* kEndGameId = "app_close";
constexpr const char* kDialogFrameId = "100";
constexpr const char* kDialogLabelId = "101";
constexpr const char* kDialogYesId = "104";
constexpr const char* kDialogNoId = "105";

struct MenuButton {
  const char* id;
  int y;
  const char* caption;
};
constexpr int kMenuButtonX = 400;
constexpr int kMenuButtonWidth = 140;
constexpr int kMenuButtonHeight = 30;
constexpr MenuButton kMenuButtons[] = {
    {kNewGameId, 200, "F1 NEW GAME"},
    {"btn_load_game", 235, "F2 LOAD GAME"},
    {"btn_credits", 270, "F3 CREDITS"},
    {kEndGameId, 305, "F4 END GAME"},
};

// The frame sits at a fixed place; the label and the buttons are placed from the dialog's
// origin, in the order they are made.
constexpr int kDialogX = 332;
constexpr int kDialogY = 284;
struct DialogWidget {
  const char* id;
  const char* type;
  int dx;
  int dy;
  int width;
  int height;
  const char* text;
  const char* options;
};
constexpr DialogWidget kDialogWidgets[] = {
    {kDialogLabelId, "label", -18, 2, 395, 30, "Spiel wirklich beenden?", "border"},
    {kDialogYesId, "button", 2, 37, 120, 30, "JA,muss leider..", ""},
    {kDialogNoId, "button", 142, 37, 100, 30, "Nee, Niemals!", ""},
};

constexpr int kDialogPauseMs = 200;
constexpr int kAfterMenuRemovedPauseMs = 200;

// The dialog is taken away frame first, then the label, "Nee, Niemals!" and "JA,muss leider..".
void removeQuitDialog(gui::Toolkit& toolkit, platform::Platform& platform) {
  for (const char* id : {kDialogFrameId, kDialogLabelId, kDialogNoId, kDialogYesId}) {
    gui::removeWidget(toolkit, platform, id);
  }
}

}  // namespace

void createMainMenu(gui::Toolkit& toolkit, platform::Platform& platform) {
  for (const MenuButton& button : kMenuButtons) {
    gui::createWidget(toolkit, platform, button.id, "button", kMenuButtonX, button.y, kMenuButtonWidth,
                      kMenuButtonHeight, button.caption, "");
  }
}

// An opening puts the dialog at the end of the widget list, over every widget made before
// it. While the button stays held on "F4 END GAME" it opens again in every frame: a dialog
// already open is taken away first, so the list holds one dialog, not one more in every
// frame. What is drawn is the same, as the copies lay exactly on top of one another, and
// one click on "Nee, Niemals!" closes it as before.
void openQuitDialog(gui::Toolkit& toolkit, Shell& shell, platform::Platform& platform) {
  removeQuitDialog(toolkit, platform);
  gui::createWidget(toolkit, platform, kDialogFrameId, "frame", 312, 284, 400, 200, "", "");
  shell.dialogX = kDialogX;
  shell.dialogY = kDialogY;
  for (const DialogWidget& widget : kDialogWidgets) {
    gui::createWidget(toolkit, platform, widget.id, widget.type, shell.dialogX + widget.dx, shell.dialogY + widget.dy,
                      widget.width, widget.height, widget.text, widget.options);
  }
  platform.sleepMs(kDialogPauseMs);
}

void closeQuitDialog(gui::Toolkit& toolkit, platform::Platform& platform) {
  removeQuitDialog(toolkit, platform);
  platform.sleepMs(kDialogPauseMs);
}

void startGame(GameState& state, platform::Platform& platform) {
  // With no level in the list there is nothing to play: the click does nothing at all,
  // and the player stays on the main menu with its buttons. A shared level is played in
  // place of the list, raced when the program was asked for a race.
  if (state.sharedLevel) {
    (state.race ? raceMode() : sharedPlayMode()).enter(state, platform);
  } else if (state.play.levels.empty()) {
    return;
  } else {
    gameMode().enter(state, platform);
  }
  for (const MenuButton& button : kMenuButtons) gui::removeWidget(state.toolkit, platform, button.id);
  platform.sleepMs(kAfterMenuRemovedPauseMs);
}

// The ids are tested in a fixed order and compared whole; one id is reported per frame,
// so at most one reaction runs. "F2 LOAD GAME", "F3 CREDITS" and unknown ids do nothing.
FrameOutcome reactToClick(GameState& state, platform::Platform& platform) {
  const std::string& clicked = state.toolkit.clickedWidgetId;
  if (clicked == kEndGameId) {
    openQuitDialog(state.toolkit, state.shell, platform);
  } else if (clicked == kTitleCloseId || clicked == kDialogYesId) {
    // The title bar's close button and the dialog's yes-button quit at once, unasked.
    return FrameOutcome::Quit;
  } else if (clicked == kDialogNoId) {
    closeQuitDialog(state.toolkit, platform);
  } else if (clicked == kNewGameId) {
    startGame(state, platform);
  }
  return FrameOutcome::Continue;
}

// The background is drawn at (112, 40) whatever its size; a missing picture leaves the
// frame's clear colour showing.
void drawMainScreen(resources::Registry& registry, FrameClock& clock, platform::Platform& platform) {
  platform.displaySprite(resources::lookupSprite(registry, clock, resources::asset::kMainScreen), 112, 40);
}

// The cursor picture's top-left corner follows the pointer; its colour key is left out.
void drawCursor(resources::Registry& registry, FrameClock& clock, platform::Platform& platform) {
  platform.displayTransparentSprite(resources::lookupSprite(registry, clock, resources::asset::kCursor),
                                    platform.mouseX(), platform.mouseY());
}

}  // namespace tromml::app
