/*
 * Writes the edited level's bytes to a second file and can load them back as the open level. The
 * quit and timer paths share one test for edits worth keeping and one writer, while restoring goes
 * through the level's normal open and then marks it unsaved.
 */
#include "editor/editor_recovery.h"

#include <optional>
#include <vector>

#include "game/level_file.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/stderr_report.h"

namespace tromml::editor {

namespace {

bool writeRecovery(EditorState& editor, std::string& error) {
  return platform::writeFileWhole(recoveryPath(editor), editor.document.level.fileBytes(), error);
}

// A refused level was opened empty, so its content says nothing about the file and is not kept.
bool editsToKeep(const EditorState& editor) {
  return levelOpen(editor) && !editor.document.refused && hasUnsavedEdits(editor);
}

}  // namespace

std::string recoveryPath(const EditorState& editor) { return game::kLevelFolder + editor.document.map + ".recovery"; }

void keepEditsOnQuit(EditorState& editor) {
  if (!editsToKeep(editor)) return;
  std::string error;
  if (writeRecovery(editor, error)) {
    platform::reportRefused("unsaved edits of " + editor.document.map + " kept in " + recoveryPath(editor) +
                            "; the editor offers them the next time the level is opened");
  } else {
    platform::reportRefused("unsaved edits of " + editor.document.map + " lost: " + error);
  }
}

void recoveryTimer(EditorState& editor, FrameClock& clock) {
  if (!editsToKeep(editor)) {
    // Switching the timer off here gives the next unsaved edits a full interval, counted from the
    // frame that first sees them.
    editor.recoveryTimerOn = false;
    return;
  }
  if (!editor.recoveryTimerOn) {
    editor.recoveryTimerOn = true;
    editor.recoverySince = clock.frameTick;
  }
  if (!timerFires(clock, editor.recoverySince, kRecoveryIntervalMs)) return;
  std::string error;
  if (!writeRecovery(editor, error)) platform::reportRefused("no recovery file: " + error);
}

bool recoveryWaiting(const EditorState& editor) {
  return levelOpen(editor) && !editor.document.map.empty() && platform::fileSizeOf(recoveryPath(editor)) >= 0;
}

bool restoreRecovery(EditorState& editor) {
  const std::string path = recoveryPath(editor);
  const std::int64_t size = platform::fileSizeOf(path);
  std::optional<std::vector<std::uint8_t>> bytes;
  // A missing file, a folder and one over the limit leave `bytes` empty and fail below like a
  // failed read, with the open level untouched.
  if (size >= 0 && size <= game::kMaxLevelFileBytes) {
    bytes = platform::readWholeFile(path, static_cast<std::size_t>(game::kMaxLevelFileBytes));
  }
  if (!bytes) {
    editor.message = path + ": cannot be read, not restored";
    platform::reportRefused(editor.message);
    return false;
  }
  editor.document.level.open(std::move(*bytes));
  // Must follow open, which sets the saved state equal to the current one and would make the
  // restored edits count as saved.
  editor.document.level.markUnsaved();
  editor.view.screens = editor.document.level.usedScreens();
  editor.message = "Wiederhergestellt: " + path;
  return true;
}

void dropRecovery(EditorState& editor) {
  if (editor.document.map.empty()) return;
  platform::removeFile(recoveryPath(editor));
}

}  // namespace tromml::editor
