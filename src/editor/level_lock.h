// One editor per level: the lock beside the level file ("NAME.lvl.lock", platform/file_lock.h)
// is taken when the level is opened and let go when the editor is left or the game quits.
// An editor that finds the lock of a live editor still edits and saves the level, but says
// so in its status line and on stderr, and keeps no recovery file: the other editor's
// recovery file is neither offered nor written over nor removed.
//
// Called by the editor's opening (editor_file.cpp) and by the editor mode and the game
// driver when they leave the editor.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace tromml::editor {

// The lock file of the open level.
std::string lockPath(const EditorState& editor);

// Takes the level's lock at its opening: `lockHeld`, or `otherEditor` with the status line
// saying so.
void takeLevelLock(EditorState& editor);

// Lets the level's lock go, when this editor holds it.
void releaseLevelLock(EditorState& editor);

}  // namespace tromml::editor
