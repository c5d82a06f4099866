#include "app/frame_loop.h"

#include <string>

#include "app/main_menu.h"
#include "game/game_step.h"
#include "game/level_flow.h"
#include "gui/widgets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr std::int32_t kHudLineAdvance = 18;
constexpr std::int32_t kIdleSleepMs = 10;
constexpr int kFlipMode = 1;

// The three passes of a heads-up display line: a dark text with a red fringe above left
// and below right.
struct HudPass {
  int dx;
  int dy;
  platform::Colour colour;
};
constexpr HudPass kHudPasses[] = {
    {9, -1, platform::colourFromRgb(155, 5, 5)},
    {11, 1, platform::colourFromRgb(255, 5, 5)},
    {10, 0, platform::colourFromRgb(5, 5, 5)},
};

void drawHudLine(GameState& state, platform::Platform& platform, const std::string& text) {
  state.hudY += kHudLineAdvance;
  platform.startDrawing(platform::kBackBuffer);
  platform.drawingMode(platform::kModeTransparentText);
  for (const HudPass& pass : kHudPasses) {
    platform.drawText(pass.dx, state.hudY + pass.dy, text, pass.colour);
  }
  platform.stopDrawing();
}

// A frame that did not sleep and showed the same picture again did nothing a player can see:
// until input comes or the next timer fires (a step, an animation switch) the frames after
// it would do the same, so the loop waits for either instead of spinning through them. The
// next frame then begins on the tick the timer fires, as it would have while spinning.
void waitWhileNothingChanges(const GameState& state, platform::Platform& platform, std::uint64_t sleepsBefore) {
  if (!platform.lastFlipShowedAgain() || platform.sleepCount() != sleepsBefore || !state.nextDue) return;
  platform.waitForInput(*state.nextDue);
}

}  // namespace

void drawHud(GameState& state, platform::Platform& platform) {
  drawHudLine(state, platform,
              "COINS : " + platform::numberToText(state.player.coins) + " von " +
                  platform::numberToText(state.level.totalCoins));
  drawHudLine(state, platform, "LEBEN : " + platform::numberToText(state.lives));
}

FrameOutcome runFrame(GameState& state, platform::Platform& platform) {
  state.frameTick = platform.tickCount();
  state.nextDue.reset();
  const std::uint64_t sleepsBefore = platform.sleepCount();
  platform.examineKeyboard();
  if (state.screenState == kMainScreen) platform.examineMouse();

  platform.clearScreen(state.clearColour);
  state.clearColour = platform::kWhite;

  if (state.screenState == kMainScreen) {
    drawMainScreen(state, platform);
  } else if (state.screenState == kGameScreen) {
    game::gameStep(state, platform);
  }

  gui::processWidgets(state, platform);
  if (reactToClick(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;

  drawHud(state, platform);
  game::checkLevelComplete(state, platform);
  if (state.screenState == kMainScreen) drawCursor(state, platform);

  platform.flipBuffers(kFlipMode);
  state.clickedWidgetId.clear();
  state.hudY = 0;

  if (state.player.direction == kIdle) {
    platform.sleepMs(kIdleSleepMs);
  } else {
    waitWhileNothingChanges(state, platform, sleepsBefore);
  }

  if (platform.keyReleased(platform::key::Escape)) {
    if (state.playerDead == 1) return FrameOutcome::ReturnToMenu;
    resources::releaseResources(state, platform);
    return FrameOutcome::Quit;
  }
  return FrameOutcome::Continue;
}

}  // namespace tromml::app
