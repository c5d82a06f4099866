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
// The flip, the frame's marks cleared, the idle sleep (or the rest after a quiet frame),
// and Escape: back to the main menu after game over, otherwise the end of the program.
FrameOutcome endFrame(GameState& state, platform::Platform& platform, const FrameStart& start);
// The flip alone: puts the frame drawn so far on show, for a frame that leaves its mode
// before endFrame.
void showFrameNow(platform::Platform& platform);

// How the loop rests after a quiet frame: one whose flip showed the picture on show
// already, and which its mode judged to have changed nothing else. Until input comes or the
// frame's next timer fires (a step, an animation, a held key's repeat), the frames after it
// would draw the same picture again.
enum class QuietRest {
  // Until input comes or the next timer fires, whichever is first; no rest when no timer
  // runs. The game's frame after one that did not sleep (the player moving): the next frame
  // begins on the tick the timer fires, as it would have while spinning.
  UntilInputOrTimer,
  // A fixed pause, cut short by the next timer but not by input: the editor, which after
  // the idle sleep and this pause looks at the input about 30 times a second, as often as
  // the game draws its frames.
  PollPause,
};
// Rests after the frame when its flip showed the picture on show already.
void restAfterQuietFrame(const FrameClock& clock, platform::Platform& platform, QuietRest rest);

}  // namespace tromml::app
