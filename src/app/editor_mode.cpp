#include "app/editor_mode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "app/frame_steps.h"
#include "app/game_driver.h"
#include "app/main_menu.h"
#include "app/modes.h"
#include "app/play_test_mode.h"
#include "editor/editor_file.h"
#include "editor/editor_recovery.h"
#include "editor/editor_share.h"
#include "editor/editor_title.h"
#include "editor/editor_view.h"
#include "editor/shared_paste.h"
#include "game/level_file.h"
#include "game/level_list.h"
#include "game/share_code.h"
#include "gui/widgets.h"
#include "platform/files.h"
#include "platform/share_page.h"
#include "platform/stderr_report.h"
#include "state/frame_clock.h"

namespace tromml::app {

namespace {

namespace key = platform::key;

// The name of a new level: the first "level<n>.lvl" that is no file yet.
std::string newLevelName(std::size_t listed) {
  for (std::size_t n = listed + 1;; ++n) {
    const std::string name = "level" + std::to_string(n) + ".lvl";
    if (platform::fileSizeOf(game::kLevelFolder + name) == -1) return name;
  }
}

void openLevel(GameState& state, platform::Platform& platform, const std::string& map) {
  editor::removeChooser(state.editor, state.toolkit, platform);
  editor::openForEditing(state.editor, platform, map);
  if (state.editor.gridShown) editor::createPalette(state.toolkit, platform);
  // Edits a killed editor kept are offered first.
  if (editor::recoveryWaiting(state.editor)) {
    editor::createRecoveryDialog(state.toolkit, platform);
    state.editor.recoveryDialog = true;
  }
}

// The chooser's frame: a click on a level opens it, "new level" opens a new one.
void chooserClicks(GameState& state, platform::Platform& platform) {
  const std::string& clicked = state.toolkit.clickedWidgetId;
  if (clicked == editor::kChooseNewId) {
    openLevel(state, platform, newLevelName(state.editor.choices.size()));
    return;
  }
  const std::string prefix = editor::kChooseIdPrefix;
  if (!clicked.starts_with(prefix)) return;
  const std::size_t number = std::stoul(clicked.substr(prefix.size()));
  if (number >= 1 && number <= state.editor.choices.size()) {
    openLevel(state, platform, state.editor.choices[number - 1].map);
  }
}

// Whether the key `code` was let go this frame (the release is taken, so ask once a frame);
// `held` then gets every modifier held at any time while it was down, so a shortcut typed
// faster than a frame still counts.
bool releasedWithModifiers(editor::EditorState& editor, platform::Platform& platform, int code,
                           editor::KeyModifiers& held) {
  const bool ctrlNow = platform.keyDown(key::LeftCtrl) || platform.keyDown(key::RightCtrl);
  const bool shiftNow = platform.keyDown(key::LeftShift) || platform.keyDown(key::RightShift);
  editor::KeyModifiers& whileDown = editor.modifiersWhileDown[code];
  if (platform.keyDown(code)) whileDown = {whileDown.ctrl || ctrlNow, whileDown.shift || shiftNow};
  if (!platform.keyReleased(code)) return false;
  held = std::exchange(whileDown, {});
  return true;
}

// Ctrl+V in the chooser: a share code or link from the clipboard opens as a new level
// named after its title; a refused one is a line on stderr.
void chooserPaste(GameState& state, platform::Platform& platform) {
  editor::KeyModifiers held;
  if (!releasedWithModifiers(state.editor, platform, key::V, held) || !held.ctrl) return;
  game::SharedLevel level;
  std::string reason;
  if (!game::decodeShareCode(game::shareCodeIn(platform.clipboardText()), level, reason)) {
    platform::reportRefused("pasted level: " + reason);
    return;
  }
  openLevel(state, platform, editor::levelNameForTitle(level.title));
  editor::takeSharedLevel(state.editor, level);
}

// F6: the level's link (its code alone without a page address) into the clipboard and
// on stdout.
void shareKey(editor::EditorState& editor, platform::Platform& platform) {
  if (!platform.keyReleased(key::F6)) return;
  std::string reason;
  const std::optional<std::string> code = editor::shareCodeOfEdited(editor, reason);
  if (!code) {
    editor.message = "Nicht teilbar";
    platform::reportRefused("not shared: " + reason);
    return;
  }
  const std::string link = game::shareLink(platform::sharePageAddress(), *code);
  platform.setClipboardText(link);
  std::cout << link << std::endl;
  editor.message = "Link kopiert";
}

// True where the palette, the title bar or the status line lie over the level.
bool overOverlay(const editor::EditorState& editor, int y) {
  return editor.gridShown && (y < editor::kPaletteBottom || y >= editor::kStatusTop);
}

// Paints or erases at the point (x, y) of the screen shown.
void editAt(editor::EditorState& editor, int x, int y) {
  if (overOverlay(editor, y)) return;
  const editor::Cell cell{editor.screen, x / game::kCellSize, y / game::kCellSize};
  if (editor.rightHeld || editor.tool == editor::kEraser) {
    editor.level.eraseAt(cell, x, y);
  } else {
    editor.level.place(cell, editor.tool.kind);
  }
}

// Paints, erases and ends a drag, from the mouse of this frame. A pointer that moved far
// between two frames edits along the line between them, in steps of half a cell, so a quick
// drag leaves no gaps.
void mouseEdits(editor::EditorState& editor, platform::Platform& platform) {
  const bool left = platform.mouseButtonDown(1);
  const bool right = platform.mouseButtonDown(platform::mouse_button::Right);
  const int x = platform.mouseX();
  const int y = platform.mouseY();
  const bool dragging = editor.leftHeld || editor.rightHeld;
  if ((left || right) && !dragging && !overOverlay(editor, y)) {
    editor.level.beginStroke();
    editor.leftHeld = left;
    editor.rightHeld = !left && right;
    editor.lastPointer.reset();
  }
  if (editor.leftHeld && !left) editor.leftHeld = false;
  if (editor.rightHeld && !right) editor.rightHeld = false;
  if (dragging && !editor.leftHeld && !editor.rightHeld) editor.level.endStroke();
  if (!editor.leftHeld && !editor.rightHeld) return;
  const auto [fromX, fromY] = editor.lastPointer.value_or(std::array<int, 2>{x, y});
  editor.lastPointer = std::array<int, 2>{x, y};
  const int steps = std::max(std::abs(x - fromX), std::abs(y - fromY)) / (game::kCellSize / 2) + 1;
  for (int step = 1; step <= steps; ++step) {
    editAt(editor, fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps);
  }
  if (!editor.saveFailed) editor.message.clear();
}

enum class KeyAction { None, Save, PlayTest };

// The keys of this frame. Every key is asked each frame: a release counts only when the
// key was seen held.
KeyAction keyEdits(GameState& state, platform::Platform& platform) {
  editor::EditorState& editor = state.editor;
  for (const editor::Tool tool : editor::kPalette) {
    editor::KeyModifiers held;
    const bool chosen = releasedWithModifiers(editor, platform, key::digit(editor::keyOfTool(tool)), held);
    if (chosen && !held.ctrl) editor.tool = tool;
  }
  bool released[256] = {};
  editor::KeyModifiers modifiers[256] = {};  // those held while each key released now was down
  for (const int code : {key::Z, key::Y, key::S, key::G, key::F5, key::PageUp, key::PageDown, key::Left, key::Right}) {
    released[code] = releasedWithModifiers(editor, platform, code, modifiers[code]);
  }
  const auto ctrl = [&](int code) { return modifiers[code].ctrl; };
  if (released[key::Z] && ctrl(key::Z)) {
    modifiers[key::Z].shift ? editor.level.redo() : editor.level.undo();
  }
  if (released[key::Y] && ctrl(key::Y)) editor.level.redo();
  if (released[key::PageUp] || released[key::Left]) editor.screen = std::max(editor.screen - 1, 0);
  if (released[key::PageDown] || released[key::Right]) {
    editor.screen = std::min(editor.screen + 1, game::kMaxMapScreens - 1);
  }
  editor.screens = std::max({editor.screens, editor.screen + 1, editor.level.usedScreens()});
  if (released[key::G] && !ctrl(key::G)) {
    editor.gridShown = !editor.gridShown;
    if (editor.gridShown) {
      editor::createPalette(state.toolkit, platform);
    } else {
      editor::leaveTitle(editor, platform);
      editor::removePalette(state.toolkit, platform);
    }
  }
  if (released[key::S] && ctrl(key::S)) return KeyAction::Save;
  if (released[key::F5]) return KeyAction::PlayTest;
  return KeyAction::None;
}

// A click on a palette button chooses its tool.
void paletteClicks(editor::EditorState& editor, const std::string& clicked) {
  for (const editor::Tool tool : editor::kPalette) {
    if (clicked == editor::kToolIdPrefix + std::to_string(editor::keyOfTool(tool))) editor.tool = tool;
  }
}

FrameOutcome leave(GameState& state, platform::Platform& platform) {
  resources::releaseResources(state.registry, platform);
  return FrameOutcome::Quit;
}

// The answer to the dialog on show: true when it leaves the editor.
bool dialogClicks(GameState& state, platform::Platform& platform, const std::string& clicked) {
  editor::EditorState& editor = state.editor;
  if (editor.recoveryDialog) {
    if (clicked != editor::kRestoreId && clicked != editor::kDropRecoveryId) return false;
    editor::removeRecoveryDialog(state.toolkit, platform);
    editor.recoveryDialog = false;
    if (clicked == editor::kRestoreId) editor::restoreRecovery(editor);
    if (clicked == editor::kDropRecoveryId) editor::dropRecovery(editor);
    return false;
  }
  if (clicked == editor::kDiscardId) {
    editor::dropRecovery(editor);
    return true;
  }
  if (clicked != editor::kStayId && clicked != editor::kSaveId) return false;
  editor::removeLeaveDialog(state.toolkit, platform);
  editor.leaveDialog = false;
  return clicked == editor::kSaveId && editor::saveEdited(editor);
}

// Escape, or the title bar's close button: leaves, or asks first about unsaved edits; with
// the leave dialog on show, Escape closes it. True when the editor is left.
bool escapeOrClose(GameState& state, platform::Platform& platform, bool closeClicked) {
  editor::EditorState& editor = state.editor;
  const bool escape = platform.keyReleased(platform::key::Escape);
  if (closeClicked) editor::leaveTitle(editor, platform);
  if (editor.recoveryDialog || !(escape || closeClicked)) return false;
  if (editor.leaveDialog) {
    if (!closeClicked) {
      editor::removeLeaveDialog(state.toolkit, platform);
      editor.leaveDialog = false;
    }
    return false;
  }
  if (!editor::hasUnsavedEdits(editor)) return true;
  editor.level.endStroke();
  editor.leftHeld = editor.rightHeld = false;
  editor::createLeaveDialog(state.toolkit, platform);
  editor.leaveDialog = true;
  return false;
}

// One frame of the editor: the chooser, or the level with its palette, title and keys.
FrameOutcome editorFrame(GameState& state, platform::Platform& platform) {
  editor::EditorState& editor = state.editor;
  const FrameStart start = beginFrame(state, platform);
  platform.examineMouse();
  clearFrame(state.shell, platform);
  state.shell.clearColour = platform::kBlack;

  const bool buttonDown =
      platform.mouseButtonDown(platform::mouse_button::Left) || platform.mouseButtonDown(platform::mouse_button::Right);
  if (!buttonDown) editor.pointerTaken = false;

  if (!editor.opened) {
    if (widgetsAndClicks(state, platform) == FrameOutcome::Quit) return FrameOutcome::Quit;
    chooserClicks(state, platform);
    if (!editor.opened) chooserPaste(state, platform);
    editor.pointerTaken = buttonDown;
    drawCursor(state.registry, state.clock, platform);
    return endFrame(state, platform, start);
  }

  editor::drawEditor(editor, state.registry, platform);
  // The title bar's close button leaves as Escape does, asking first about unsaved edits.
  gui::processWidgets(state.toolkit, platform);
  const std::string clicked = state.toolkit.clickedWidgetId;
  const bool dialog = editor.leaveDialog || editor.recoveryDialog;
  // The title field has the keyboard while the player types in it.
  const bool typing = editor.gridShown && !dialog && editor::titleFrame(editor, platform, state.clock);
  if (editor.gridShown) {
    editor::drawPaletteMarks(editor, state.registry, platform);
    editor::drawTitle(editor, state.toolkit.styleColours, platform);
    editor::drawStatusLine(editor, platform);
  }

  KeyAction action = KeyAction::None;
  const bool dragging = editor.leftHeld || editor.rightHeld;
  if (buttonDown && (dialog || typing || (!clicked.empty() && !dragging))) editor.pointerTaken = true;
  if (dialog) {
    if (dialogClicks(state, platform, clicked)) return leave(state, platform);
  } else if (!typing) {
    paletteClicks(editor, clicked);
    if (!editor.pointerTaken) mouseEdits(editor, platform);
    action = keyEdits(state, platform);
    shareKey(editor, platform);
  }
  drawCursor(state.registry, state.clock, platform);
  editor::recoveryTimer(editor, state.clock);

  if (action == KeyAction::Save) editor::saveEdited(editor);
  if (action == KeyAction::PlayTest) {
    showFrameNow(platform);
    state.toolkit.clickedWidgetId.clear();
    playTestMode().enter(state, platform);
    return FrameOutcome::Continue;
  }
  if (escapeOrClose(state, platform, clicked == kTitleCloseId)) return leave(state, platform);
  return endFrame(state, platform, start);
}

// The keys and the pointer as this frame saw them.
editor::InputSeen inputOf(platform::Platform& platform) {
  editor::InputSeen seen;
  for (int code = 0; code < 256; ++code) seen.keys[static_cast<std::size_t>(code)] = platform.keyDown(code);
  seen.x = platform.mouseX();
  seen.y = platform.mouseY();
  for (int button = 1; button <= 3; ++button) {
    seen.buttons[static_cast<std::size_t>(button - 1)] = platform.mouseButtonDown(button);
  }
  return seen;
}

// An editor left alone: a frame that showed the picture on show already and saw the keys
// and the pointer as the frame before it changed nothing, and neither will the frames after
// it until input comes or a timer of the frame (a held key's repeat) fires. The loop rests
// a little longer after such a frame, so the editor looks at the input about 30 times a
// second, as often as the game draws its frames. A frame whose input changed anything is
// no such frame: the change comes after the drawing, so the next frame differs from the one
// on show and is drawn at once.
void restWhileNothingChanges(GameState& state, platform::Platform& platform) {
  constexpr std::int32_t kQuietRestMs = 20;
  const editor::InputSeen seen = inputOf(platform);
  const bool quiet = platform.lastFlipShowedAgain() && seen == state.editor.lastInput;
  state.editor.lastInput = seen;
  if (!quiet) return;
  std::int32_t rest = kQuietRestMs;
  if (state.clock.nextDue) rest = std::clamp(ticksSince(*state.clock.nextDue, platform.tickCount()), 0, kQuietRestMs);
  if (rest > 0) platform.sleepMs(rest);
}

}  // namespace

void EditorMode::enter(GameState& state, platform::Platform& platform) const {
  editor::EditorState& editor = state.editor;
  game::PlayState& play = state.play;
  state.screenState = ScreenState::Editor;
  play.player.direction = game::Direction::Idle;
  play.playerDead = 0;
  game::clearLevel(state.levelData);  // the play-test's copy; the editor keeps its own
  if (editor.opened) {
    if (editor.gridShown) editor::createPalette(state.toolkit, platform);
    return;
  }
  if (!editor.map.empty()) {
    openLevel(state, platform, editor.map);
    return;
  }
  CursorList<game::LevelEntry> levels;
  game::loadLevelList(levels, platform);
  editor.choices.assign(levels.begin(), levels.end());
  // A level folder the player cannot read hides every level: said, not silent.
  editor.message = platform::unreadableFolder(game::kLevelFolder);
  if (!editor.message.empty()) platform::reportRefused(editor.message);
  // The chooser shows as many levels as fit on the screen.
  if (editor.choices.size() > editor::kChooserRows) editor.choices.resize(editor::kChooserRows);
  editor::createChooser(editor, state.toolkit, platform);
}

FrameOutcome EditorMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameOutcome outcome = editorFrame(state, platform);
  if (outcome == FrameOutcome::Continue && state.screenState == ScreenState::Editor) {
    restWhileNothingChanges(state, platform);
  }
  return outcome;
}

}  // namespace tromml::app
