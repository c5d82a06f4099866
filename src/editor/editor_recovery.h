// The recovery file: the level with its unsaved edits, written beside the level file
// (its name with ".recovery" after it) when the game is told to quit while edits are
// unsaved, and every minute of the frame's clock while there are any, so a crash or a
// power cut loses at most a minute of work. It is written as every file the game keeps
// (file_writing.h): never over the level, never through a link. Opening that level again
// offers to restore it; a save of the level, or leaving without saving, removes it.
//
// Called by the editor mode (its frame and its dialogs) and the game driver (a quit signal).
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "state/frame_clock.h"

namespace tromml::editor {

// How often the recovery file is written while there are unsaved edits.
inline constexpr std::int32_t kRecoveryIntervalMs = 60 * 1000;

// The recovery file of the open level.
std::string recoveryPath(const EditorState& editor);

// Writes the recovery file when there are unsaved edits to keep; says on stderr where they
// went (or why they could not be kept). Called when the game is told to quit.
void keepEditsOnQuit(EditorState& editor);

// Once a frame: writes the recovery file when a minute passed since the edits became
// unsaved or since the last time it was written.
void recoveryTimer(EditorState& editor, FrameClock& clock);

// True when the open level has a recovery file to offer.
bool recoveryWaiting(const EditorState& editor);
// Puts the recovery file's level in place of the open one, as unsaved edits. False (with
// the reason in the status line) when it cannot be read.
bool restoreRecovery(EditorState& editor);
// Removes the recovery file (restored and saved, discarded, or refused by the player).
void dropRecovery(EditorState& editor);

}  // namespace tromml::editor
