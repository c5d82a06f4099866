// What the editor shows: the level's screen drawn as the game draws it, the grid, the
// start cell, the unreachable coins marked, the palette (toolkit buttons with the kinds'
// pictures, the chosen one framed) and the status line. The chooser is editor/chooser.h.
//
// Called by the editor mode (app/editor_mode.h) once per frame and at its entry.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "gui/widget.h"
#include "platform/platform.h"
#include "resources/registry.h"

namespace tromml::editor {

// Widget ids of the palette: "editor_tool_" followed by the tool's key (1 to 4, 0).
inline constexpr const char* kToolIdPrefix = "editor_tool_";
// The leave dialog's buttons.
inline constexpr const char* kSaveId = "editor_save";
inline constexpr const char* kDiscardId = "editor_discard";
inline constexpr const char* kStayId = "editor_stay";
// The recovery dialog's buttons.
inline constexpr const char* kRestoreId = "editor_restore";
inline constexpr const char* kDropRecoveryId = "editor_drop_recovery";
// Its buttons when it asks once more before restoring over a newer level.
inline constexpr const char* kRestoreAnywayId = "editor_restore_anyway";
inline constexpr const char* kRestoreBackId = "editor_restore_back";

// The top of the screen holds the title bar and the palette, the bottom the status line
// from kStatusTop; the pointer edits between them.
inline constexpr int kPaletteBottom = 41;
inline constexpr int kStatusTop = 744;

// The key of a tool: 1 to 4 for the kinds, 0 for the eraser.
int keyOfTool(Tool tool);

void createPalette(gui::Toolkit& toolkit, platform::Platform& platform);
void removePalette(gui::Toolkit& toolkit, platform::Platform& platform);
void createLeaveDialog(gui::Toolkit& toolkit, platform::Platform& platform);
void removeLeaveDialog(gui::Toolkit& toolkit, platform::Platform& platform);
// The recovery dialog asking the offer's question (editor_recovery.h).
void createRecoveryDialog(const RecoveryOffer& offer, gui::Toolkit& toolkit, platform::Platform& platform);
void removeRecoveryDialog(gui::Toolkit& toolkit, platform::Platform& platform);

// Draws the level's screen, the grid, the start cell and the unreachable coins onto the
// back buffer, before the widgets: as one picture, drawn again only when what it shows
// changed. Runs the check when the level changed.
void drawEditor(EditorState& editor, resources::Registry& registry, platform::Platform& platform);
// Over the widgets: the kinds' pictures on the palette's buttons and the chosen one framed.
void drawPaletteMarks(const EditorState& editor, resources::Registry& registry, platform::Platform& platform);
// The status line along the bottom of the screen.
void drawStatusLine(EditorState& editor, platform::Platform& platform);

// The status line's text: screen n of m, the tool, the check's verdict, the last message.
std::string statusLine(EditorState& editor);

}  // namespace tromml::editor
