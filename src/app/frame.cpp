#include "app/frame.h"

#include "app/hud.h"
#include "app/main_menu.h"
#include "game/game_step.h"
#include "game/level_flow.h"
#include "gui/widgets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr std::int32_t kIdleSleepMs = 10;
constexpr int kFlipMode = 1;

// A frame that did not sleep and showed the same picture again did nothing a player can see:
// until input comes or the next timer fires (a step, an animation switch) the frames after
// it would do the same, so the loop waits for either instead of spinning through them. The
// next frame then begins on the tick the timer fires, as it would have while spinning.
void waitWhileNothingChanges(const FrameClock& clock, platform::Platform& platform, std::uint64_t sleepsBefore) {
  if (!platform.lastFlipShowedAgain() || platform.sleepCount() != sleepsBefore || !clock.nextDue) return;
  platform.waitForInput(*clock.nextDue);
}

}  // namespace

FrameOutcome runFrame(GameState& state, platform::Platform& platform) {
  game::PlayState& play = state.play;
  state.clock.frameTick = platform.tickCount();
  state.clock.nextDue.reset();
  const std::uint64_t sleepsBefore = platform.sleepCount();
  platform.examineKeyboard();
  if (play.screenState == game::kMainScreen) platform.examineMouse();

  platform.clearScreen(state.shell.clearColour);
  state.shell.clearColour = platform::kWhite;

  if (play.screenState == game::kMainScreen) {
    drawMainScreen(state.registry, state.clock, platform);
  } else if (play.screenState == game::kGameScreen) {
    state.shell.clearColour = platform::kBlack;  // a level is played on black
    game::gameStep(play, state.levelData, state.registry, state.clock, platform);
  }

  gui::processWidgets(state.toolkit, platform);
  if (reactToClick(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;

  drawHud(play, state.levelData.level, state.shell.hudY, platform);
  game::checkLevelComplete(play, state.levelData, state.registry, state.clock, platform);
  if (play.screenState == game::kMainScreen) drawCursor(state.registry, state.clock, platform);

  platform.flipBuffers(kFlipMode);
  state.toolkit.clickedWidgetId.clear();
  state.shell.hudY = 0;

  if (play.player.direction == game::Direction::Idle) {
    platform.sleepMs(kIdleSleepMs);
  } else {
    waitWhileNothingChanges(state.clock, platform, sleepsBefore);
  }

  if (platform.keyReleased(platform::key::Escape)) {
    if (play.playerDead == 1) return FrameOutcome::ReturnToMenu;
    resources::releaseResources(state.registry, platform);
    return FrameOutcome::Quit;
  }
  return FrameOutcome::Continue;
}

}  // namespace tromml::app
