/*
 * Takes and releases the lock file of the open level and records the result in the document:
 * lockHeld when it is ours, otherEditor when another process has it. releaseLevelLock goes by
 * lockHeld alone.
 */
#include "editor/level_lock.h"

#include "game/level_file.h"
#include "platform/file_lock.h"
#include "platform/stderr_report.h"

namespace tromml::editor {

std::string lockPath(const EditorState& editor) { return game::kLevelFolder + editor.document.map + ".lock"; }

void takeLevelLock(EditorState& editor) {
  // Cleared first, because the early return and a failed attempt set neither, and values from a
  // level opened before must not linger.
  editor.document.lockHeld = false;
  editor.document.otherEditor = 0;
  if (editor.document.refused || editor.document.map.empty() || platform::workingFolderIsInstalled()) return;
  const platform::FileLock lock = platform::takeFileLock(lockPath(editor));
  switch (lock.outcome) {
    case platform::LockOutcome::Taken:
      editor.document.lockHeld = true;
      break;
    case platform::LockOutcome::HeldElsewhere:
      editor.document.otherEditor = lock.holder;
      platform::reportRefused(game::kLevelFolder + editor.document.map + ": open in another editor (process " +
                              std::to_string(lock.holder) + "); its recovery file is left to it");
      break;
    case platform::LockOutcome::Failed:
      platform::reportRefused(lock.error);
      break;
  }
}

void releaseLevelLock(EditorState& editor) {
  // Without this test, an editor that was refused the lock would release the other editor's.
  if (!editor.document.lockHeld) return;
  // The path is built from document.map, so the lock has to be released before another level's
  // name is stored there.
  platform::releaseFileLock(lockPath(editor));
  editor.document.lockHeld = false;
}

}  // namespace tromml::editor
