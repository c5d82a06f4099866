// The level editor's mode: its entry (from the command line, and back from a play-test) and
// its frame: the chooser until a level is open, then the level drawn with the game's
// pictures, edited with the mouse and keys, saved with Ctrl+S, played with F5, left with
// Escape (asking first when there are unsaved edits).
#pragma once

#include "app/mode.h"

namespace tromml::app {

class EditorMode final : public Mode {
 public:
  // Opens the level `state.editor.map` names, or the chooser when it names none; back from a
  // play-test, the level stays as it was, with its undo history, on the same screen.
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

}  // namespace tromml::app
