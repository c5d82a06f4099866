// Opening and saving the level being edited, with the rules of every file the game writes.
//
// Called by the editor mode: openForEditing at its entry, saveEdited on Ctrl+S and from
// the leave dialog.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "platform/platform.h"

namespace tromml::editor {

// Opens the level `map` below "./data/levels/" (the name as the level list gives it): a
// missing file is a new, empty level, created only when it is saved. A name that is no
// level's (level_names.h), a folder, a file over the level size limit or one that cannot be
// read opens empty and is never saved over (a line on stderr says why); saving refuses a ".."
// in the name. A replay whose recording edited a level of other bytes opens it as never to
// be saved over. Reads the level list for the level's title, keeps the file's stamp
// (platform/files.h) and takes the level's lock (level_lock.h).
void openForEditing(EditorState& editor, platform::Platform& platform, const std::string& map);

// Saves the level: its file written whole, then, for a level the list does not name yet,
// the level list with the level added at its end (or, for a new title, the list with it).
// True when both were written; otherwise false, with the reason in `editor.message` (kept
// there until the next save) and on stderr, and the edits kept. A save that wrote the
// level but not the list counts as unsaved (`listMissing`), and its message says so.
// A level file that changed on disk since it was opened or saved is not written over: the
// save is refused with the status line saying so, and the next save (Ctrl+S again) writes
// over the file as it is then. Nothing is saved while the working folder is the installed
// data. A save clears the temporary files that killed saves of the level left.
bool saveEdited(EditorState& editor);

}  // namespace tromml::editor
