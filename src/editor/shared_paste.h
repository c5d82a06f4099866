// A shared level pasted into the editor's chooser becomes a new level: its file is named
// after its title, its objects and title are unsaved edits, and Ctrl+S saves it and adds
// it to the level list as any new level.
//
// Called by the editor mode when the chooser sees Ctrl+V with a good code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "game/share_code.h"

namespace tromml::editor {

// The level in the clipboard's text (a code or a link); nothing, with a one-line reason,
// when it holds none. An empty clipboard is said as such, and that it may hold a text too
// long: the desktop's clipboard comes empty when its owner hands a long text over in parts.
std::optional<game::SharedLevel> pastedLevel(std::string_view clipboard, std::string& reason);

// The name of the new level's file, made from its title (in the game's code page): lower
// case letters and digits, umlauts spelled out, "_" between words, ".lvl" at the end; the
// first "_2", "_3", ... when the name is taken by a file or by a level of `listed` (the level
// list's names), so the level gets a line of its own. "geteilt" for a title without a
// letter or digit.
std::string levelNameForTitle(std::string_view title, const std::vector<std::string>& listed);

// Puts the level into the editor's level, opened as a new, empty one: its objects and its
// title, as edits not saved yet.
void takeSharedLevel(EditorState& editor, const game::SharedLevel& level);

}  // namespace tromml::editor
