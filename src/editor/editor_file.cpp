#include "editor/editor_file.h"

#include <iostream>
#include <optional>
#include <vector>

#include "editor/editor_title.h"
#include "game/level_file.h"
#include "game/level_list.h"
#include "game/level_list_append.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/stderr_report.h"

namespace tromml::editor {

namespace {

// A level list is small; the preference reader takes up to this much.
constexpr std::size_t kMaxLevelListBytes = 16 * 1024 * 1024;

bool fail(EditorState& editor, const std::string& reason) {
  editor.message = reason;
  platform::reportRefused(reason);
  return false;
}

}  // namespace

void openForEditing(EditorState& editor, platform::Platform& platform, const std::string& map) {
  editor.opened = true;
  editor.map = map;
  editor.screen = 0;
  editor.leftHeld = editor.rightHeld = editor.leaveDialog = false;
  editor.message.clear();
  editor.refused = false;

  std::vector<std::uint8_t> bytes;
  const std::string path = game::kLevelFolder + map;
  if (map.empty()) {
    editor.refused = true;
    editor.message = map + ": no level name the game can open";
    platform::reportRefused(editor.message);
  } else {
    const std::int64_t size = platform::fileSizeOf(path);
    if (size == -2) {
      editor.refused = true;
      editor.message = path + ": a folder, not a level file";
      platform::reportRefused(editor.message);
    } else if (size >= 0) {
      if (platform::refusedForSize(path, size, game::kMaxLevelFileBytes, "level file", "opened as an empty level")) {
        editor.refused = true;
        editor.message = path + ": too large to edit, never saved over";
      } else if (std::optional<std::vector<std::uint8_t>> read =
                     platform::readWholeFile(path, static_cast<std::size_t>(game::kMaxLevelFileBytes))) {
        bytes = std::move(*read);
      } else {
        editor.refused = true;
        editor.message = path + ": cannot be read, never saved over";
        platform::reportRefused(editor.message);
      }
    }
  }
  editor.level.open(std::move(bytes));
  editor.screens = editor.level.usedScreens();

  // The title from the level list, when it names the level.
  CursorList<game::LevelEntry> levels;
  game::loadLevelList(levels, platform);
  editor.listed = false;
  editor.listNumber = 0;
  editor.titleChanged = false;
  editor.title = map;
  if (const std::size_t dot = editor.title.rfind('.'); dot != std::string::npos && dot > 0) editor.title.resize(dot);
  std::int32_t number = 0;
  for (const game::LevelEntry& entry : levels) {
    ++number;
    if (entry.map == map) {
      editor.listed = true;
      editor.listNumber = number;
      editor.title = entry.desc;
      break;
    }
  }
  showTitle(editor);
}

bool saveEdited(EditorState& editor) {
  const std::string path = game::kLevelFolder + editor.map;
  if (editor.refused) return fail(editor, path + ": not saved, the file was not opened whole");
  std::string error;
  if (!platform::writeFileWhole(path, editor.level.fileBytes(), error)) return fail(editor, error);
  editor.level.markSaved();
  if (!editor.listed || editor.titleChanged) {
    std::int32_t number = 0;
    std::string list;
    const std::int64_t size = platform::fileSizeOf(game::kLevelListPath);
    if (size >= 0) {
      std::optional<std::vector<std::uint8_t>> read = platform::readWholeFile(game::kLevelListPath, kMaxLevelListBytes);
      if (!read) return fail(editor, std::string(game::kLevelListPath) + ": cannot be read, the level is not listed");
      list.assign(read->begin(), read->end());
    }
    const bool changed = editor.listed ? game::setLevelDescription(list, editor.listNumber, editor.title, error)
                                       : game::appendToLevelList(list, editor.map, editor.title, error, &number);
    if (!changed) return fail(editor, std::string(game::kLevelListPath) + ": not saved, " + error);
    if (!platform::writeFileWhole(game::kLevelListPath, std::vector<std::uint8_t>(list.begin(), list.end()), error)) {
      return fail(editor, error);
    }
    if (!editor.listed) editor.listNumber = number;
    editor.listed = true;
    editor.titleChanged = false;
  }
  editor.message = "Gespeichert: " + editor.map;
  return true;
}

}  // namespace tromml::editor
