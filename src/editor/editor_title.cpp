/*
 * Moves the title between the level's description and a text field. showTitle loads the field;
 * titleFrame and leaveTitle pass the finished text to takeTitle, which joins it to what
 * game::afterTitle returns and stores the whole. Until then the typed text lives in the field
 * alone, so titleAsTyped joins the two without storing anything.
 */
#include "editor/editor_title.h"

#include <string>
#include <string_view>

#include "game/level_title.h"

namespace tromml::editor {

namespace {

// Text of blanks only gives an empty string. For "  ab " the first other character is at 2 and the
// last at 3, so two characters are taken from position 2.
std::string withoutEndBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

void takeTitle(EditorState& editor) {
  gui::TextField& field = editor.titleField;
  field.text = withoutEndBlanks(field.text);
  field.caret = field.text.size();
  const std::string desc = field.text + std::string(game::afterTitle(editor.document.title));
  // Leaving the field without a change must not set titleChanged.
  if (desc == editor.document.title) return;
  editor.document.title = desc;
  editor.document.titleChanged = true;
}

}  // namespace

std::string titleAsTyped(const EditorState& editor) {
  if (!editor.titleField.focused) return editor.document.title;
  return withoutEndBlanks(editor.titleField.text) + std::string(game::afterTitle(editor.document.title));
}

void showTitle(EditorState& editor) {
  gui::TextField& field = editor.titleField;
  field = gui::TextField{};
  field.x = kTitleFieldX;
  field.y = kTitleFieldY;
  field.width = kTitleFieldWidth;
  field.height = kTitleFieldHeight;
  field.maxLength = kMaxTitleLength;
  // A typed kTitleEnd would end the title early and push the remainder into the part afterTitle
  // returns.
  field.refusedBytes = std::string(1, game::kTitleEnd);
  field.text = game::levelTitle(editor.document.title);
  field.caret = field.text.size();
}

bool titleFrame(EditorState& editor, platform::Platform& platform, FrameClock& clock) {
  // Read before the field's frame, which may drop the focus: the frame with the leaving Enter
  // still returns true.
  const bool hadFocus = editor.titleField.focused;
  switch (gui::textFieldFrame(editor.titleField, platform, clock)) {
    case gui::FieldOutcome::Entered:
      takeTitle(editor);
      break;
    case gui::FieldOutcome::Refused:
      editor.message = "Zeichen im Titel abgelehnt";
      break;
    case gui::FieldOutcome::Focused:
      editor.message.clear();
      break;
    case gui::FieldOutcome::Cancelled:
    case gui::FieldOutcome::None:
      break;
  }
  return hadFocus || editor.titleField.focused;
}

void leaveTitle(EditorState& editor, platform::Platform& platform) {
  if (!editor.titleField.focused) return;
  gui::leaveTextField(editor.titleField, platform);
  takeTitle(editor);
}

void drawTitle(const EditorState& editor, const gui::StyleColours& colours, platform::Platform& platform) {
  gui::drawTextField(editor.titleField, colours, platform);
}

}  // namespace tromml::editor
