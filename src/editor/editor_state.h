// The editor's record, in parts: the document (the level being edited and its file), the
// view (screen, tool, grid, the screen's picture), the input it keeps between frames (a
// drag), and what it is doing (the chooser, the leave dialog, the recovery file's timer).
// Lives in GameState as `editor`; the editor mode and its play-test read and write it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_level.h"
#include "editor/recovery_format.h"
#include "game/level_types.h"
#include "gui/text_field.h"
#include "platform/files.h"
#include "platform/types.h"

namespace tromml::editor {

// The longest title the title field takes (game/level_types.h).
using game::kMaxTitleLength;

// The level's screen as the editor last drew it (objects, grid, start cell, marks), kept in
// a picture of its own and drawn again only when something it shows has changed, so an
// editor left alone puts one picture on the screen a frame.
// The pictures of the known kinds, in the kind table's order.
using KindPictures = std::array<platform::SpriteHandle, std::size(game::kKnownKinds)>;

struct ScreenPicture {
  // What the picture shows: the level after so many changes, the screen, the grid, and the
  // pictures of the known kinds.
  struct Shows {
    std::uint64_t levelChanges = 0;
    std::int32_t screen = 0;
    bool gridShown = false;
    KindPictures kindPictures{};
    bool operator==(const Shows&) const = default;
  };
  // Two pictures in turn: the one drawn into is never the one the last frame showed (and
  // still holds), so drawing it needs no copy of that one first.
  std::array<platform::SpriteHandle, 2> sprites{};
  std::size_t shown = 0;       // the picture on the screen
  std::optional<Shows> shows;  // what it shows; empty while it shows nothing yet
};

// What the editor shows; each has its part of the editor's frame (app/editor_mode.cpp). The
// chooser until a level is open, then the level, or one of the two dialogs over it.
enum class EditorStage {
  Chooser,
  Editing,
  LeaveDialog,     // asks about unsaved edits before the editor is left
  RecoveryDialog,  // offers the edits a killed editor kept
};

// The level being edited and its file: which file it is, what the level list says of it,
// and the level with its edits.
struct EditorDocument {
  std::string map;              // the level's name below "./data/levels/", in the code page
  std::string title;            // the level list's `desc` of the level
  bool listed = false;          // the level list names the level already
  std::int32_t listNumber = 0;  // its number in the list (the first entry naming it), when listed
  bool titleChanged = false;    // the title differs from the one in the level list
  bool refused = false;         // the file was not read whole (too large, unreadable): never saved over
  bool listMissing = false;     // the level file is saved, but the level list does not name it yet
  EditorLevel level;
  platform::FileStamp stamp;  // the level file as it was opened or last saved
  // The level file changed on disk since (to this stamp) and a save was refused: the next
  // save writes over it.
  std::optional<platform::FileStamp> overwriteAsked;
  bool lockHeld = false;  // this editor holds the level's lock (editor/level_lock.h)
  long otherEditor = 0;   // the process of another editor that has the level open
};

// A recovery file waiting for the player's answer in the recovery dialog.
struct RecoveryOffer {
  RecoveryContents contents;
  std::int64_t keptSeconds = 0;   // when the edits were kept (the file's time)
  std::int64_t levelSeconds = 0;  // when the level file was last changed
  bool stale = false;             // the level changed after the edits were kept
  bool confirming = false;        // restoring over that newer level is asked once more
};

// What the editor shows of the level: the screen, the tool chosen, the grid, and the
// screen's picture as last drawn.
struct EditorView {
  std::int32_t screen = 0;   // the screen shown
  std::int32_t screens = 1;  // screens that can be paged to: the used ones and those visited
  Tool tool = kPalette.front();
  bool gridShown = true;
  ScreenPicture picture;
};

// What the editor keeps of the mouse between frames: the drag under way and what the
// pointer is doing.
struct EditorInput {
  bool leftHeld = false;                          // a drag of the left button is under way
  bool rightHeld = false;                         // a drag of the right button
  std::optional<std::array<int, 2>> lastPointer;  // where the drag's last frame saw the pointer
  // A button went down to open, close or answer something (the chooser, the leave dialog, a
  // widget, the title field): it edits nothing until every button is up again.
  bool pointerTaken = false;
};

// The editor's record: the document, the view of it and the input it needs, with what the
// editor is doing (its stage, the title being typed, the recovery file's timer, the status
// line's message, the chooser's levels).
struct EditorState {
  EditorStage stage = EditorStage::Chooser;
  EditorDocument document;
  EditorView view;
  EditorInput input;
  gui::TextField titleField;     // the title's text before its first backslash, as typed
  bool recoveryTimerOn = false;  // the recovery file's timer runs (while edits are unsaved)
  std::int32_t recoverySince = 0;
  std::string message;                    // the last save's outcome, shown in the status line
  bool saveFailed = false;                // the message is why the last save failed: it stays until the next save
  std::vector<game::LevelEntry> choices;  // the chooser's levels, from the level list
  RecoveryOffer recovery;                 // while the recovery dialog is up
  std::size_t chooserPage = 0;            // the chooser's page shown, from 0
};

// A level is open: the chooser is gone for good.
inline bool levelOpen(const EditorState& editor) { return editor.stage != EditorStage::Chooser; }

// Edits not saved yet: to the level, to its title, or the level missing from the list.
inline bool hasUnsavedEdits(const EditorState& editor) {
  return editor.document.level.modified() || editor.document.titleChanged || editor.document.listMissing;
}

}  // namespace tromml::editor
