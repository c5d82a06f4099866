/*
 * Copies the edited level into a value of its own and encodes that copy, leaving the editor's
 * state untouched.
 */
#include "editor/editor_share.h"

#include "game/level_title.h"
#include "game/share_code.h"

namespace tromml::editor {

game::SharedLevel sharedLevelOfEdited(const EditorState& editor) {
  game::SharedLevel level{game::levelTitle(editor.document.title), {}};
  level.objects.reserve(editor.document.level.objects().size());
  // Takes the object alone; the source record kept beside it for saving does not travel.
  for (const game::SourcedObject& sourced : editor.document.level.objects()) level.objects.push_back(sourced.object);
  return level;
}

std::optional<std::string> shareCodeOfEdited(const EditorState& editor, std::string& reason) {
  return game::encodeShareCode(sharedLevelOfEdited(editor), reason);
}

}  // namespace tromml::editor
