// The editor's chooser: a button for each level of the level list, a page of kChooserRows
// at a time, with "NEUES LEVEL" below them and, above them, why levels are missing. With
// more levels than a page holds, "<" and ">" beside "NEUES LEVEL" turn the pages, as do the
// keys that turn the editor's screens (PageUp and PageDown, Left and Right), and a label
// says which page is shown. An entry of the list that names no level (the level list itself,
// a recovery or temporary file, no name) is not offered, and stderr says so.
//
// Called by the editor mode at its entry and in the chooser's frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "gui/widget.h"
#include "platform/platform.h"

namespace tromml::editor {

// The chooser's buttons: "editor_choose_" followed by the level's number from 1, or "new";
// the buttons that turn its pages, and the page's label.
inline constexpr const char* kChooseIdPrefix = "editor_choose_";
inline constexpr const char* kChooseNewId = "editor_choose_new";
inline constexpr const char* kPreviousPageId = "editor_page_previous";
inline constexpr const char* kNextPageId = "editor_page_next";
inline constexpr const char* kPageLabelId = "editor_page_label";
// The chooser's line saying why levels are missing.
inline constexpr const char* kChooserProblemId = "editor_choose_problem";

// A button a level, one under the other from kChooserTop, then after a gap the new level's
// button, all above the status line: as many levels a page as fit.
inline constexpr int kChooserTop = 80;
inline constexpr int kChooserPitch = 34;
inline constexpr int kChooserButtonHeight = 30;
inline constexpr int kChooserNewGap = 10;
inline constexpr std::size_t kChooserRows =
    (kStatusTop - kChooserTop - kChooserNewGap - kChooserButtonHeight) / kChooserPitch;

// The levels of the list the chooser offers, in the list's order: every entry that names a
// level. Each entry left out is a line on stderr.
std::vector<game::LevelEntry> levelsToChoose(platform::Platform& platform);

// The pages the chooser's levels fill (at least one).
std::size_t chooserPages(const EditorState& editor);

// The buttons of the page `editor.chooserPage`, and the rest of the chooser.
void createChooser(const EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform);
void removeChooser(const EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform);

// A page turned by a click on "<" or ">" (`clicked`, the widget clicked this frame) or by
// its keys: the page's buttons made again. Nothing past the first or the last page.
void turnChooserPages(EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform,
                      const std::string& clicked);

}  // namespace tromml::editor
