// What a frame (or a reaction within it) decides about the program's course.
#pragma once

namespace tromml::app {

enum class FrameOutcome {
  Continue,      // go on with the next frame
  ReturnToMenu,  // leave the frame loop and enter the main menu afresh
  Quit,          // shut down; the frame is not presented
};

}  // namespace tromml::app
