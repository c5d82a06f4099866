#include "app/editor_mode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/frame_steps.h"
#include "app/game_driver.h"
#include "app/main_menu.h"
#include "app/makers_run.h"
#include "app/modes.h"
#include "app/play_test_mode.h"
#include "editor/chooser.h"
#include "editor/editor_file.h"
#include "editor/editor_recovery.h"
#include "editor/editor_share.h"
#include "editor/editor_title.h"
#include "editor/editor_view.h"
#include "editor/level_lock.h"
#include "editor/level_names.h"
#include "editor/recovery_dialog.h"
#include "editor/shared_paste.h"
#include "game/level_file.h"
#include "game/share_code.h"
#include "gui/widgets.h"
#include "platform/files.h"
#include "platform/share_page.h"
#include "platform/stderr_report.h"
#include "state/frame_clock.h"

namespace tromml::app {

namespace {

namespace key = platform::key;

void openLevel(GameState& state, platform::Platform& platform, const std::string& map) {
  editor::removeChooser(state.editor, state.toolkit, platform);
  editor::openForEditing(state.editor, platform, map);
  if (state.editor.view.gridShown) editor::createPalette(state.toolkit, platform);
  // Edits a killed editor kept are offered first.
  if (editor::recoveryWaiting(state.editor)) {
    editor::createRecoveryDialog(state.editor.recovery, state.toolkit, platform);
    state.editor.stage = editor::EditorStage::RecoveryDialog;
  }
}

// The chooser's frame: a click on a level opens it, "new level" opens a new one.
void chooserClicks(GameState& state, platform::Platform& platform) {
  const std::string& clicked = state.toolkit.clickedWidgetId;
  if (clicked == editor::kChooseNewId) {
    openLevel(state, platform, editor::newLevelName(editor::listedLevelNames(platform)));
    return;
  }
  const std::string prefix = editor::kChooseIdPrefix;
  if (!clicked.starts_with(prefix)) return;
  const std::size_t number = std::stoul(clicked.substr(prefix.size()));
  if (number >= 1 && number <= state.editor.choices.size()) {
    openLevel(state, platform, state.editor.choices[number - 1].map);
  }
}

// Ctrl+V in the chooser: a share code or link from the clipboard opens as a new level
// named after its title; a refused one is a line on stderr.
void chooserPaste(GameState& state, platform::Platform& platform) {
  platform::KeyModifiers held;
  if (!platform.releasedWithModifiers(key::V, held) || !held.ctrl) return;
  std::string reason;
  const std::optional<game::SharedLevel> level = editor::pastedLevel(platform.clipboardText(), reason);
  if (!level) {
    platform::reportRefused("pasted level: " + reason);
    return;
  }
  openLevel(state, platform, editor::levelNameForTitle(level->title, editor::listedLevelNames(platform)));
  editor::takeSharedLevel(state.editor, *level);
}

// F6: the level's link (its code alone without a page address) into the clipboard and
// on stdout; after a won play-test, with the maker's best run as a challenge.
void shareKey(editor::EditorState& editor, platform::Platform& platform) {
  if (!platform.keyReleased(key::F6)) return;
  std::string reason;
  std::string makersTime;
  const std::optional<std::string> code = shareCodeWithMakersRun(editor, makersTime, reason);
  if (!code) {
    editor.message = "Nicht teilbar";
    platform::reportRefused("not shared: " + reason);
    return;
  }
  const std::string link = game::shareLink(platform::sharePageAddress(), *code);
  platform.setClipboardText(link);
  std::cout << link << std::endl;
  editor.message = makersTime.empty() ? "Link kopiert" : "Link kopiert, von mir geschafft in " + makersTime;
}

// True where the palette, the title bar or the status line lie over the level.
bool overOverlay(const editor::EditorState& editor, int y) {
  return editor.view.gridShown && (y < editor::kPaletteBottom || y >= editor::kStatusTop);
}

// Paints or erases at the point (x, y) of the screen shown.
void editAt(editor::EditorState& editor, int x, int y) {
  if (overOverlay(editor, y)) return;
  const editor::Cell cell{editor.view.screen, x / game::kCellSize, y / game::kCellSize};
  if (editor.input.rightHeld || editor.view.tool == editor::kEraser) {
    editor.document.level.eraseAt(cell, x, y);
  } else {
    editor.document.level.place(cell, editor.view.tool.kind);
  }
}

// Paints, erases and ends a drag, from the mouse of this frame. A pointer that moved far
// between two frames edits along the line between them, in steps of half a cell, so a quick
// drag leaves no gaps.
void mouseEdits(editor::EditorState& editor, platform::Platform& platform) {
  const bool left = platform.mouseButtonDown(platform::mouse_button::Left);
  const bool right = platform.mouseButtonDown(platform::mouse_button::Right);
  const int x = platform.mouseX();
  const int y = platform.mouseY();
  const bool dragging = editor.input.leftHeld || editor.input.rightHeld;
  if ((left || right) && !dragging && !overOverlay(editor, y)) {
    editor.document.level.beginStroke();
    editor.input.leftHeld = left;
    editor.input.rightHeld = !left && right;
    editor.input.lastPointer.reset();
  }
  if (editor.input.leftHeld && !left) editor.input.leftHeld = false;
  if (editor.input.rightHeld && !right) editor.input.rightHeld = false;
  if (dragging && !editor.input.leftHeld && !editor.input.rightHeld) editor.document.level.endStroke();
  if (!editor.input.leftHeld && !editor.input.rightHeld) return;
  const auto [fromX, fromY] = editor.input.lastPointer.value_or(std::array<int, 2>{x, y});
  editor.input.lastPointer = std::array<int, 2>{x, y};
  const int steps = std::max(std::abs(x - fromX), std::abs(y - fromY)) / (game::kCellSize / 2) + 1;
  for (int step = 1; step <= steps; ++step) {
    editAt(editor, fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps);
  }
  if (!editor.saveFailed) editor.message.clear();
}

// What the part of the frame for the editor's stage asks of the rest of the frame.
enum class FrameAction { None, Save, PlayTest, Leave };

// The keys of this frame. Every key is asked each frame: a release counts only when the
// key was seen held.
FrameAction keyEdits(GameState& state, platform::Platform& platform) {
  editor::EditorState& editor = state.editor;
  for (const editor::Tool tool : editor::kPalette) {
    platform::KeyModifiers held;
    const bool chosen = platform.releasedWithModifiers(key::digit(editor::keyOfTool(tool)), held);
    if (chosen && !held.ctrl) editor.view.tool = tool;
  }
  bool released[platform::kKeyCount] = {};
  platform::KeyModifiers modifiers[platform::kKeyCount] = {};  // those held while each key released now was down
  for (const int code : {key::Z, key::Y, key::S, key::G, key::F5, key::PageUp, key::PageDown, key::Left, key::Right}) {
    released[code] = platform.releasedWithModifiers(code, modifiers[code]);
  }
  const auto ctrl = [&](int code) { return modifiers[code].ctrl; };
  if (released[key::Z] && ctrl(key::Z)) {
    modifiers[key::Z].shift ? editor.document.level.redo() : editor.document.level.undo();
  }
  if (released[key::Y] && ctrl(key::Y)) editor.document.level.redo();
  if (released[key::PageUp] || released[key::Left]) editor.view.screen = std::max(editor.view.screen - 1, 0);
  if (released[key::PageDown] || released[key::Right]) {
    editor.view.screen = std::min(editor.view.screen + 1, game::kMaxMapScreens - 1);
  }
  editor.view.screens = std::max({editor.view.screens, editor.view.screen + 1, editor.document.level.usedScreens()});
  if (released[key::G] && !ctrl(key::G)) {
    editor.view.gridShown = !editor.view.gridShown;
    if (editor.view.gridShown) {
      editor::createPalette(state.toolkit, platform);
    } else {
      editor::leaveTitle(editor, platform);
      editor::removePalette(state.toolkit, platform);
    }
  }
  if (released[key::S] && ctrl(key::S)) return FrameAction::Save;
  if (released[key::F5]) return FrameAction::PlayTest;
  return FrameAction::None;
}

// A click on a palette button chooses its tool.
void paletteClicks(editor::EditorState& editor, const std::string& clicked) {
  for (const editor::Tool tool : editor::kPalette) {
    if (clicked == editor::kToolIdPrefix + std::to_string(editor::keyOfTool(tool))) editor.view.tool = tool;
  }
}

FrameOutcome leave(GameState& state, platform::Platform& platform) {
  editor::releaseLevelLock(state.editor);
  resources::releaseResources(state.registry, platform);
  return FrameOutcome::Quit;
}

void askBeforeLeaving(GameState& state, platform::Platform& platform) {
  state.editor.document.level.endStroke();
  state.editor.input.leftHeld = state.editor.input.rightHeld = false;
  editor::createLeaveDialog(state.toolkit, platform);
  state.editor.stage = editor::EditorStage::LeaveDialog;
}

void closeLeaveDialog(GameState& state, platform::Platform& platform) {
  editor::removeLeaveDialog(state.toolkit, platform);
  state.editor.stage = editor::EditorStage::Editing;
}

// The player asks to leave the editor: Escape let go, or the title bar's close button clicked
// (which counts first when both come in one frame).
enum class LeaveAsked { No, ByEscape, ByCloseButton };

// Asked once a frame, after the frame's other keys: keyReleased takes the release it
// reports, so the title field, while the player types, keeps Escape to itself, and the
// Escape taken here is not seen again by endFrame, which would end the program.
LeaveAsked leaveAsked(platform::Platform& platform, const std::string& clicked) {
  const bool escape = platform.keyReleased(platform::key::Escape);
  if (clicked == kTitleCloseId) return LeaveAsked::ByCloseButton;
  return escape ? LeaveAsked::ByEscape : LeaveAsked::No;
}

// What asking to leave means in the stage the editor is in now: from the level the editor
// is left, or asks first about unsaved edits; the leave dialog closes on Escape; the
// recovery dialog waits for its answer. The close button ends typing in the title first.
// True when the editor is left.
bool answerLeaveAsked(GameState& state, platform::Platform& platform, LeaveAsked asked) {
  editor::EditorState& editor = state.editor;
  if (asked == LeaveAsked::ByCloseButton) editor::leaveTitle(editor, platform);
  switch (editor.stage) {
    case editor::EditorStage::Editing:
      if (asked == LeaveAsked::No) return false;
      if (!editor::hasUnsavedEdits(editor)) return true;
      askBeforeLeaving(state, platform);
      return false;
    case editor::EditorStage::LeaveDialog:
      if (asked == LeaveAsked::ByEscape) closeLeaveDialog(state, platform);
      return false;
    case editor::EditorStage::RecoveryDialog:
    case editor::EditorStage::Chooser:
      break;
  }
  return false;
}

// The chooser: a click on a level opens it, "new level" opens a new one, "<" and ">" and
// their keys turn its pages, Ctrl+V opens a pasted level.
FrameOutcome chooserFrame(GameState& state, platform::Platform& platform, const FrameStart& start, bool buttonDown) {
  if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
  chooserClicks(state, platform);
  if (!editor::levelOpen(state.editor)) {
    editor::turnChooserPages(state.editor, state.toolkit, platform, state.toolkit.clickedWidgetId);
    chooserPaste(state, platform);
  }
  state.editor.input.pointerTaken = buttonDown;
  drawCursor(state.registry, state.clock, platform);
  return endFrame(state, platform, start);
}

// The level with the widgets over it (the palette, a dialog, the close button) and, with the
// grid, the palette's marks, the title and the status line. The title field has the keyboard
// while the player types in it (`typing`), never under a dialog. Gives the id clicked.
std::string drawLevelAndWidgets(GameState& state, platform::Platform& platform, bool& typing) {
  editor::EditorState& editor = state.editor;
  editor::drawEditor(editor, state.registry, platform);
  gui::processWidgets(state.toolkit, platform);
  const bool editing = editor.stage == editor::EditorStage::Editing;
  typing = editor.view.gridShown && editing && editor::titleFrame(editor, platform, state.clock);
  if (editor.view.gridShown) {
    editor::drawPaletteMarks(editor, state.registry, platform);
    editor::drawTitle(editor, state.toolkit.styleColours, platform);
    editor::drawStatusLine(editor, platform);
  }
  return state.toolkit.clickedWidgetId;
}

// Editing: the palette's clicks, the mouse's edits and the keys, unless the title field has
// them.
FrameAction editingStage(GameState& state, platform::Platform& platform, const std::string& clicked, bool typing,
                         bool buttonDown) {
  editor::EditorState& editor = state.editor;
  const bool dragging = editor.input.leftHeld || editor.input.rightHeld;
  if (buttonDown && (typing || (!clicked.empty() && !dragging))) editor.input.pointerTaken = true;
  if (typing) return FrameAction::None;
  paletteClicks(editor, clicked);
  if (!editor.input.pointerTaken) mouseEdits(editor, platform);
  const FrameAction action = keyEdits(state, platform);
  shareKey(editor, platform);
  return action;
}

// The leave dialog's answers: discard leaves, stay closes it, save closes it and leaves once
// the level is saved.
FrameAction leaveDialogStage(GameState& state, platform::Platform& platform, const std::string& clicked,
                             bool buttonDown) {
  editor::EditorState& editor = state.editor;
  if (buttonDown) editor.input.pointerTaken = true;
  if (clicked == editor::kDiscardId) {
    editor::dropRecovery(editor);
    return FrameAction::Leave;
  }
  if (clicked != editor::kStayId && clicked != editor::kSaveId) return FrameAction::None;
  closeLeaveDialog(state, platform);
  return clicked == editor::kSaveId && editor::saveEdited(editor) ? FrameAction::Leave : FrameAction::None;
}

// The recovery dialog's answers (editor/recovery_dialog.h), each from a button just pressed:
// a button held on is reported every frame, also by the next question's button in its place.
FrameAction recoveryDialogStage(GameState& state, platform::Platform& platform, const std::string& clicked,
                                bool buttonDown) {
  const bool pressedNow = !state.editor.input.pointerTaken;
  if (buttonDown) state.editor.input.pointerTaken = true;
  editor::answerRecoveryDialog(state.editor, state.toolkit, platform, pressedNow ? clicked : "");
  return FrameAction::None;
}

// An open level's frame: the level drawn, the part of the editor's stage, then what it
// asked for, and Escape or the close button.
FrameOutcome levelFrame(GameState& state, platform::Platform& platform, const FrameStart& start, bool buttonDown) {
  bool typing = false;
  const std::string clicked = drawLevelAndWidgets(state, platform, typing);
  FrameAction action = FrameAction::None;
  switch (state.editor.stage) {
    case editor::EditorStage::Editing:
      action = editingStage(state, platform, clicked, typing, buttonDown);
      break;
    case editor::EditorStage::LeaveDialog:
      action = leaveDialogStage(state, platform, clicked, buttonDown);
      break;
    case editor::EditorStage::RecoveryDialog:
      action = recoveryDialogStage(state, platform, clicked, buttonDown);
      break;
    case editor::EditorStage::Chooser:
      break;
  }
  if (action == FrameAction::Leave) return leave(state, platform);
  drawCursor(state.registry, state.clock, platform);
  editor::recoveryTimer(state.editor, state.clock);
  if (action == FrameAction::Save) editor::saveEdited(state.editor);
  if (action == FrameAction::PlayTest) {
    showFrameNow(platform);
    state.toolkit.clickedWidgetId.clear();
    playTestMode().enter(state, platform);
    return FrameOutcome::Continue;
  }
  if (answerLeaveAsked(state, platform, leaveAsked(platform, clicked))) return leave(state, platform);
  return endFrame(state, platform, start);
}

// One frame of the editor: the frame's start, and the chooser's or the open level's part.
FrameOutcome editorFrame(GameState& state, platform::Platform& platform) {
  const FrameStart start = beginFrame(state, platform);
  platform.examineMouse();
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;
  const bool buttonDown =
      platform.mouseButtonDown(platform::mouse_button::Left) || platform.mouseButtonDown(platform::mouse_button::Right);
  if (!buttonDown) state.editor.input.pointerTaken = false;
  if (!editor::levelOpen(state.editor)) return chooserFrame(state, platform, start, buttonDown);
  return levelFrame(state, platform, start, buttonDown);
}

// The keys and the pointer as this frame saw them.
InputSeen inputOf(platform::Platform& platform) {
  InputSeen seen;
  for (int code = 0; code < platform::kKeyCount; ++code)
    seen.keys[static_cast<std::size_t>(code)] = platform.keyDown(code);
  seen.x = platform.mouseX();
  seen.y = platform.mouseY();
  for (int button = 1; button <= 3; ++button) {
    seen.buttons[static_cast<std::size_t>(button - 1)] = platform.mouseButtonDown(button);
  }
  return seen;
}

// An editor left alone: a frame that showed the picture on show already and saw the keys
// and the pointer as the frame before it changed nothing, and neither will the frames after
// it until input comes or a timer of the frame fires, so the loop pauses after it (a poll
// pause). A frame whose input changed anything is no such frame: the change comes after the
// drawing, so the next frame differs from the one on show and is drawn at once.
void pauseWhileNothingChanges(GameState& state, platform::Platform& platform) {
  const InputSeen seen = inputOf(platform);
  const bool inputAsBefore = seen == state.lastInput;
  state.lastInput = seen;
  if (inputAsBefore) restAfterQuietFrame(state.clock, platform, QuietRest::PollPause);
}

}  // namespace

void EditorMode::enter(GameState& state, platform::Platform& platform) const {
  editor::EditorState& editor = state.editor;
  game::PlayState& play = state.play;
  state.screenState = ScreenState::Editor;
  play.player.direction = game::Direction::Idle;
  play.playerDead = 0;
  game::clearLevel(state.levelData);  // the play-test's copy; the editor keeps its own
  if (editor::levelOpen(editor)) {
    if (editor.view.gridShown) editor::createPalette(state.toolkit, platform);
    return;
  }
  if (!editor.document.map.empty()) {
    openLevel(state, platform, editor.document.map);
    return;
  }
  editor.choices = editor::levelsToChoose(platform);
  editor::addRecoveredLevels(editor.choices);
  editor.chooserPage = 0;
  // A level folder the player cannot read hides every level: said, not silent.
  editor.message = platform::unreadableFolder(game::kLevelFolder);
  if (!editor.message.empty()) platform::reportRefused(editor.message);
  editor::createChooser(editor, state.toolkit, platform);
}

FrameOutcome EditorMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameOutcome outcome = editorFrame(state, platform);
  if (outcome == FrameOutcome::Continue && state.screenState == ScreenState::Editor) {
    pauseWhileNothingChanges(state, platform);
  }
  return outcome;
}

}  // namespace tromml::app
