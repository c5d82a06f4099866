/*
 * Carries out the click on a recovery dialog button: restoring or dropping ends the dialog and
 * returns the stage to Editing, while a further question rebuilds it. Other ids, the empty one
 * included, change nothing.
 */
#include "editor/recovery_dialog.h"

#include "editor/editor_recovery.h"
#include "editor/editor_view.h"

namespace tromml::editor {

namespace {

// Text and buttons are fixed when the dialog is created, so a new state of the offer needs a new
// dialog.
void askAgain(EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform) {
  removeRecoveryDialog(toolkit, platform);
  createRecoveryDialog(editor.recovery, toolkit, platform);
}

void close(EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform) {
  removeRecoveryDialog(toolkit, platform);
  editor.stage = EditorStage::Editing;
}

}  // namespace

void answerRecoveryDialog(EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform,
                          const std::string& clicked) {
  if (clicked == kRestoreId || clicked == kRestoreAnywayId) {
    // On false the stage stays as it is and the dialog is built again from editor.recovery, which
    // decides the question shown.
    if (!restoreRecovery(editor)) {
      askAgain(editor, toolkit, platform);
      return;
    }
    close(editor, toolkit, platform);
  } else if (clicked == kRestoreBackId) {
    // Back to the first question, with the kept edits untouched.
    editor.recovery.confirming = false;
    askAgain(editor, toolkit, platform);
  } else if (clicked == kDropRecoveryId) {
    close(editor, toolkit, platform);
    dropRecovery(editor);
  }
}

}  // namespace tromml::editor
