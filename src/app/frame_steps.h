// The steps every mode's frame shares, in the order a frame takes them: the frame's tick and
// keyboard, the clear, the widgets and the reactions to their clicks, the heads-up display,
// and the end (flip, idle sleep, Escape). Each mode's frame (app/main_menu_mode.h,
// app/game_mode.h) calls them around its own drawing and acting.
#pragma once

#include <cstdint>

#include "app/frame_outcome.h"
#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

// What the end of the frame needs from its start.
struct FrameStart {
  std::uint64_t sleepsBefore = 0;
};

// The frame's tick (read once, the time every step of the frame uses) and the keyboard.
FrameStart beginFrame(GameState& state, platform::Platform& platform);
// Clears with the colour the last frame left, and leaves white for the next.
void clearFrame(Shell& shell, platform::Platform& platform);
// The widget list draws itself and reports a click; Quit when the click ends the program,
// and the frame must then stop at once.
FrameOutcome widgetsAndClicks(GameState& state, platform::Platform& platform);
// The flip, the frame's marks cleared, the idle sleep (or the wait while nothing changes),
// and Escape: back to the main menu after game over, otherwise the end of the program.
FrameOutcome endFrame(GameState& state, platform::Platform& platform, const FrameStart& start);
// The flip alone: puts the frame drawn so far on show, for a frame that leaves its mode
// before endFrame.
void showFrameNow(platform::Platform& platform);

}  // namespace tromml::app
