// The recovery dialog's answers: restore the kept edits (over a level that changed after
// they were kept, only once asked again), or drop them.
//
// Called by the editor mode's frame while the dialog is up (EditorStage::RecoveryDialog).
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "gui/widget.h"
#include "platform/platform.h"

namespace tromml::editor {

// Answers the click `clicked` (a widget id, "" for none): the dialog closes on an answer,
// or shows the question asked next.
void answerRecoveryDialog(EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform,
                          const std::string& clicked);

}  // namespace tromml::editor
