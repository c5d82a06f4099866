// The level editor's mode: its entry (from the command line, and back from a play-test) and
// its frame, one part for each stage of the editor (editor::EditorStage): the chooser until
// a level is open, then the level drawn with the game's pictures, edited with the mouse and
// keys, saved with Ctrl+S, played with F5, left with Escape or the close button (asking
// first in the leave dialog when there are unsaved edits), or the recovery dialog over it.
#pragma once

#include "app/mode.h"

namespace tromml::app {

class EditorMode final : public Mode {
 public:
  // Opens the level `state.editor.document.map` names, or the chooser when it names none; back from a
  // play-test, the level stays as it was, with its undo history, on the same screen.
  void enter(GameState& state, platform::Platform& platform) const override;
  FrameOutcome frame(GameState& state, platform::Platform& platform) const override;
};

}  // namespace tromml::app
