#include "app/frame_steps.h"

#include "app/main_menu.h"
#include "gui/widgets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr std::int32_t kIdleSleepMs = 10;

// A frame that did not sleep and showed the same picture again did nothing a player can see:
// until input comes or the next timer fires (a step, an animation switch) the frames after
// it would do the same, so the loop waits for either instead of spinning through them. The
// next frame then begins on the tick the timer fires, as it would have while spinning.
void waitWhileNothingChanges(const FrameClock& clock, platform::Platform& platform, std::uint64_t sleepsBefore) {
  if (!platform.lastFlipShowedAgain() || platform.sleepCount() != sleepsBefore || !clock.nextDue) return;
  platform.waitForInput(*clock.nextDue);
}

}  // namespace

FrameStart beginFrame(GameState& state, platform::Platform& platform) {
  state.clock.frameTick = platform.tickCount();
  state.clock.nextDue.reset();
  const FrameStart start{platform.sleepCount()};
  platform.examineKeyboard();
  return start;
}

void clearFrame(Shell& shell, platform::Platform& platform) {
  platform.clearScreen(shell.clearColour);
  shell.clearColour = platform::kWhite;
}

FrameOutcome widgetsAndClicks(GameState& state, platform::Platform& platform) {
  gui::processWidgets(state.toolkit, platform);
  return reactToClick(state, platform);
}

void showFrameNow(platform::Platform& platform) { platform.flipBuffers(platform::kFlipMode); }

FrameOutcome endFrame(GameState& state, platform::Platform& platform, const FrameStart& start) {
  showFrameNow(platform);
  state.toolkit.clickedWidgetId.clear();
  state.shell.hudY = 0;

  if (state.play.player.direction == game::Direction::Idle) {
    platform.sleepMs(kIdleSleepMs);
  } else {
    waitWhileNothingChanges(state.clock, platform, start.sleepsBefore);
  }

  if (platform.keyReleased(platform::key::Escape)) {
    if (game::isGameOver(state.play)) return FrameOutcome::ReturnToMenu;
    resources::releaseResources(state.registry, platform);
    return FrameOutcome::Quit;
  }
  return FrameOutcome::Continue;
}

}  // namespace tromml::app
