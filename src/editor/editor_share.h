// The level being edited in its shared form, as the editor's share key gives it: its title
// (the text before the first backslash of the level list's `desc`) and its objects as they
// are now, saved or not.
//
// Called by the editor mode's share key, the play-test (to keep the maker's run) and by the
// browser page's download of a level.
#pragma once

#include <optional>
#include <string>

#include "editor/editor_state.h"
#include "game/share_code.h"

namespace tromml::editor {

// The level as it travels.
game::SharedLevel sharedLevelOfEdited(const EditorState& editor);

// The share code of the level, or nothing with the reason why it cannot be shared.
std::optional<std::string> shareCodeOfEdited(const EditorState& editor, std::string& reason);

}  // namespace tromml::editor
