/*
 * Supplies the steps a mode strings together into a frame, from beginFrame to endFrame. beginFrame
 * clears clock.nextDue, which the waits here later read as the tick of the next timer. The
 * FrameStart it returns lets endFrame tell whether the frame has already slept.
 */
#include "app/frame_steps.h"

#include <algorithm>

#include "app/main_menu.h"
#include "gui/widgets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr std::int32_t kIdleSleepMs = 10;
constexpr std::int32_t kPollPauseMs = 20;  // after the idle sleep: 30 ms a frame

}  // namespace

void restAfterQuietFrame(const FrameClock& clock, platform::Platform& platform, QuietRest rest) {
  if (!platform.lastFlipShowedAgain()) return;
  switch (rest) {
    case QuietRest::UntilInputOrTimer:
      if (clock.nextDue) platform.waitForInput(*clock.nextDue);
      return;
    case QuietRest::PollPause: {
      std::int32_t pause = kPollPauseMs;
      // A timer 7 ms ahead gives a pause of 7, one 50 ms ahead gives 20, and an overdue one gives
      // 0, which skips the sleep.
      if (clock.nextDue) pause = std::clamp(ticksSince(*clock.nextDue, platform.tickCount()), 0, kPollPauseMs);
      if (pause > 0) platform.sleepMs(pause);
      return;
    }
  }
}

FrameStart beginFrame(GameState& state, platform::Platform& platform) {
  state.clock.frameTick = platform.tickCount();
  state.clock.nextDue.reset();
  const FrameStart start{platform.sleepCount()};
  platform.examineKeyboard();
  return start;
}

void clearFrame(Shell& shell, platform::Platform& platform) {
  platform.clearScreen(shell.clearColour);
  // Holds for the next clear unless a mode sets another colour after this call, as the editor does
  // with black.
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
    // A frame that slept since beginFrame is not held up a second time.
    platform.sleepMs(kIdleSleepMs);
  } else if (platform.sleepCount() == start.sleepsBefore) {
    restAfterQuietFrame(state.clock, platform, QuietRest::UntilInputOrTimer);
  }

  // Comes last, so a release a mode took earlier in the frame does not end the program here.
  if (platform.keyReleased(platform::key::Escape)) {
    if (game::isGameOver(state.play)) return FrameOutcome::ReturnToMenu;
    resources::releaseResources(state.registry, platform);
    return FrameOutcome::Quit;
  }
  return FrameOutcome::Continue;
}

}  // namespace tromml::app
