/*
 * Builds, removes and turns the pages of level buttons, working from editor.choices and
 * editor.chooserPage. createChooser and removeChooser work out the same widget ids from those two
 * fields, so neither field may change between the two calls. turnChooserPages keeps to this by
 * removing the old page before it stores the new page number.
 */
#include "editor/chooser.h"

#include <algorithm>

#include "editor/level_names.h"
#include "game/level_list.h"
#include "game/level_title.h"
#include "gui/widgets.h"
#include "platform/stderr_report.h"
#include "platform/types.h"
#include "state/cursor_list.h"

namespace tromml::editor {

namespace {

// The page turners are placed from these: "<" at 312 - 10 - 50 = 252, ">" at 312 + 400 + 10 = 722,
// and the label at 722 + 50 + 10 = 782.
constexpr int kButtonX = 312;
constexpr int kButtonWidth = 400;
// "<" left of "NEUES LEVEL", ">" right of it, the page's label after ">".
constexpr int kPageButtonWidth = 50;
constexpr int kPageButtonGap = 10;
constexpr int kPageLabelWidth = 200;

std::size_t firstOfPage(const EditorState& editor) { return editor.chooserPage * kChooserRows; }

// One past the page's last index; the minimum cuts a last page short. With pages of 10 and 23
// choices, page 2 runs from 20 up to 23.
std::size_t endOfPage(const EditorState& editor) {
  return std::min(editor.choices.size(), firstOfPage(editor) + kChooserRows);
}

void createPageTurners(const EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform, int y) {
  const std::size_t pages = chooserPages(editor);
  if (pages == 1) return;
  gui::createWidget(toolkit, platform, kPreviousPageId, "button", kButtonX - kPageButtonGap - kPageButtonWidth, y,
                    kPageButtonWidth, kChooserButtonHeight, "<", "");
  const int nextX = kButtonX + kButtonWidth + kPageButtonGap;
  gui::createWidget(toolkit, platform, kNextPageId, "button", nextX, y, kPageButtonWidth, kChooserButtonHeight, ">",
                    "");
  gui::createWidget(toolkit, platform, kPageLabelId, "label", nextX + kPageButtonWidth + kPageButtonGap, y,
                    kPageLabelWidth, kChooserButtonHeight,
                    "Seite " + std::to_string(editor.chooserPage + 1) + " von " + std::to_string(pages), "");
}

}  // namespace

std::vector<game::LevelEntry> levelsToChoose(platform::Platform& platform) {
  CursorList<game::LevelEntry> levels;
  game::loadLevelList(levels, platform);
  std::vector<game::LevelEntry> choices;
  std::size_t number = 0;
  for (const game::LevelEntry& entry : levels) {
    // Refused entries are counted too, so the number reported is the place in the level list, not
    // in the choices.
    ++number;
    if (const std::string refused = refusedLevelName(entry.map); !refused.empty()) {
      platform::reportRefused("level " + std::to_string(number) +
                              " of the level list is not offered in the editor: " + refused);
      continue;
    }
    choices.push_back(entry);
  }
  return choices;
}

std::size_t chooserPages(const EditorState& editor) {
  // Division rounded up, with an empty list still one page. With pages of 10, 10 levels give 19 /
  // 10 = 1 and 11 give 20 / 10 = 2.
  return std::max<std::size_t>(1, (editor.choices.size() + kChooserRows - 1) / kChooserRows);
}

void createChooser(const EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform) {
  int y = kChooserTop;
  for (std::size_t i = firstOfPage(editor); i < endOfPage(editor); ++i) {
    const std::string title = game::levelTitle(editor.choices[i].desc);
    // The id's number is the position in editor.choices from 1, counted on across pages; it
    // differs from the level list's number once an entry before it was refused. A level without a
    // title shows its map name.
    gui::createWidget(toolkit, platform, kChooseIdPrefix + std::to_string(i + 1), "button", kButtonX, y, kButtonWidth,
                      kChooserButtonHeight, title.empty() ? editor.choices[i].map : title, "");
    y += kChooserPitch;
  }
  // With pages, the bottom row stays where a full page puts it, so ">" can be clicked again.
  if (chooserPages(editor) > 1) y = kChooserTop + static_cast<int>(kChooserRows) * kChooserPitch;
  gui::createWidget(toolkit, platform, kChooseNewId, "button", kButtonX, y + kChooserNewGap, kButtonWidth,
                    kChooserButtonHeight, "NEUES LEVEL", "");
  createPageTurners(editor, toolkit, platform, y + kChooserNewGap);
  // Why levels are missing (a folder that cannot be read), above them.
  if (!editor.message.empty()) {
    gui::createWidget(toolkit, platform, kChooserProblemId, "label", 62, 46, 900, 24, editor.message, "");
  }
}

void removeChooser(const EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform) {
  for (std::size_t i = firstOfPage(editor); i < endOfPage(editor); ++i) {
    gui::removeWidget(toolkit, platform, kChooseIdPrefix + std::to_string(i + 1));
  }
  // These ids are asked for whether or not createChooser made them: a single page has no turners,
  // and without a message there is no problem line.
  for (const char* id : {kChooseNewId, kPreviousPageId, kNextPageId, kPageLabelId, kChooserProblemId}) {
    gui::removeWidget(toolkit, platform, id);
  }
}

void turnChooserPages(EditorState& editor, gui::Toolkit& toolkit, platform::Platform& platform,
                      const std::string& clicked) {
  namespace key = platform::key;
  // Each key is asked every frame, so a release of one is never left for a later frame.
  const bool pageUp = platform.keyReleased(key::PageUp);
  const bool left = platform.keyReleased(key::Left);
  const bool pageDown = platform.keyReleased(key::PageDown);
  const bool right = platform.keyReleased(key::Right);
  const bool back = pageUp || left || clicked == kPreviousPageId;
  const bool on = pageDown || right || clicked == kNextPageId;
  std::size_t page = editor.chooserPage;
  // The page is unsigned, so the test against 0 keeps it from wrapping round to a huge number.
  if (back && page > 0) --page;
  if (on && page + 1 < chooserPages(editor)) ++page;
  // Also the way out when back and on come together after the first page: the two cancel out. On
  // the first page back does nothing, so on still turns.
  if (page == editor.chooserPage) return;
  removeChooser(editor, toolkit, platform);
  editor.chooserPage = page;
  createChooser(editor, toolkit, platform);
}

}  // namespace tromml::editor
