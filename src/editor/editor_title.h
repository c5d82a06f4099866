// The level's title in the editor: the level list's `desc` is the title, up to its first
// backslash, and what follows (a second line, say). The title field edits the title; the
// rest is kept as it is.
//
// Called by the editor: showTitle when a level opens, titleFrame once a frame while the
// palette shows, drawTitle over the palette.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "gui/widget.h"
#include "platform/platform.h"
#include "state/frame_clock.h"

namespace tromml::editor {

// Where the title field sits: right of the palette, left of the title bar's close button.
inline constexpr int kTitleFieldX = 652;
inline constexpr int kTitleFieldY = 4;
inline constexpr int kTitleFieldWidth = 340;
inline constexpr int kTitleFieldHeight = 34;

// Puts the title of `editor.document.title` into the field, which has no focus.
void showTitle(EditorState& editor);
// The field's frame. When the player leaves it with Enter or a click elsewhere, the title
// it holds (blanks at its ends dropped, as the level list reads them) becomes the level's.
// True while the field has the keyboard, and in the frame it takes or leaves it: the
// editor's own keys and clicks wait meanwhile.
bool titleFrame(EditorState& editor, platform::Platform& platform, FrameClock& clock);
// The level's description with the title as the field holds it now: typed, and taken
// when the player leaves the field (a recovery file keeps it so).
std::string titleAsTyped(const EditorState& editor);
// Lets go of the field as Enter does (the palette is hidden, a play-test starts).
void leaveTitle(EditorState& editor, platform::Platform& platform);
void drawTitle(const EditorState& editor, const gui::StyleColours& colours, platform::Platform& platform);

}  // namespace tromml::editor
