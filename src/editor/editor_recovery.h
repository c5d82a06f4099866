// The recovery file: the level with its unsaved edits and its title (recovery_format.h),
// written beside the level file (its name with ".recovery" after it) when the game is told
// to quit while edits are unsaved, and every minute of the frame's clock while there are
// any, in every stage of the editor and its play-test, so a crash or a power cut loses at
// most a minute of work. It is written as every file the game keeps (file_writing.h): never
// over the level, never through a link, never into the installed data; and only by the
// editor that holds the level's lock (level_lock.h). Opening that level again offers to
// restore it (read only from the player's folder, never through a link, and only when it
// is whole); a save of the level, or leaving without saving, removes it. While the offer
// waits for its answer, nothing writes over the file.
//
// Called by the editor mode (its frame and its dialogs), the play-test and the game driver
// (a quit signal).
#pragma once

#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "state/frame_clock.h"

namespace tromml::editor {

// How often the recovery file is written while there are unsaved edits.
inline constexpr std::int32_t kRecoveryIntervalMs = 60 * 1000;

// The recovery file of the open level, and of the level `map`.
std::string recoveryPath(const EditorState& editor);
std::string recoveryPathOf(const std::string& map);

// Writes the recovery file when there are unsaved edits to keep; says on stderr where they
// went (or why they could not be kept). Called when the game is told to quit.
void keepEditsOnQuit(EditorState& editor);

// Once a frame of the editor and of its play-test: writes the recovery file when a minute
// passed since the edits became unsaved or since the last time it was written.
void recoveryTimer(EditorState& editor, FrameClock& clock);

// True when the open level has a recovery file to offer, read into `editor.recovery`. One
// that cannot be taken back (a link, empty, cut short, not a recovery) is not offered: the
// status line and stderr say why, and the file stays as it is.
bool recoveryWaiting(EditorState& editor);
// The recovery dialog's question, a line or two: when the level changed after the edits
// were kept it says so with both times, and before restoring over it, it asks once more.
std::vector<std::string> recoveryQuestion(const RecoveryOffer& offer);
// Puts the recovery file's level and title in place of the open ones, as unsaved edits.
// Over a level that changed after the edits were kept, the first call only asks once more
// (`confirming`) and gives false.
bool restoreRecovery(EditorState& editor);
// Adds to the chooser's levels those that have only a recovery file (a level killed before
// its first save, a pasted one say): each "NAME.lvl.recovery" of the player's level folder
// whose level the list does not name, with the title it keeps.
void addRecoveredLevels(std::vector<game::LevelEntry>& levels);

// Removes the recovery file (restored and saved, discarded, or refused by the player);
// another editor's is left alone.
void dropRecovery(EditorState& editor);

}  // namespace tromml::editor
