#include "editor/editor_file.h"

#include <iostream>
#include <optional>
#include <vector>

#include "editor/editor_recovery.h"
#include "editor/editor_title.h"
#include "game/level_file.h"
#include "game/level_list.h"
#include "game/level_list_append.h"
#include "platform/file_keeping.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/preferences.h"
#include "platform/stderr_report.h"

namespace tromml::editor {

namespace {

bool fail(EditorState& editor, const std::string& reason) {
  editor.message = reason;
  editor.saveFailed = true;
  platform::reportRefused(reason);
  return false;
}

// The level list as it will be saved: with the level's title, and the level added at its
// end when the list does not name it (its number then in `number`). Nothing, with the
// reason in `error`, when the list cannot be read or changed, or would grow past what the
// game reads.
std::optional<std::string> changedLevelList(const EditorState& editor, std::int32_t& number, std::string& error) {
  const std::string listPath = game::kLevelListPath;
  std::string list;
  if (platform::fileSizeOf(listPath) >= 0) {
    std::optional<std::vector<std::uint8_t>> read =
        platform::readWholeFile(listPath, platform::kMaxPreferenceFileBytes);
    if (!read) {
      error = listPath + ": cannot be read";
      return std::nullopt;
    }
    list.assign(read->begin(), read->end());
  }
  const bool changed = editor.document.listed
                           ? game::setLevelDescription(list, editor.document.listNumber, editor.document.title, error)
                           : game::appendToLevelList(list, editor.document.map, editor.document.title, error, &number);
  if (!changed) {
    error = listPath + ": " + error;
    return std::nullopt;
  }
  if (list.size() > platform::kMaxPreferenceFileBytes) {
    error = listPath + ": would be larger than the " + std::to_string(platform::kMaxPreferenceFileBytes >> 20) +
            " MiB the game reads";
    return std::nullopt;
  }
  return list;
}

// What the document knows of the level list, which a save changes.
struct ListFacts {
  bool listed;
  std::int32_t listNumber;
  bool titleChanged;
  bool listMissing;
};

ListFacts listFactsOf(const EditorDocument& document) {
  return {document.listed, document.listNumber, document.titleChanged, document.listMissing};
}

void restoreListFacts(EditorDocument& document, const ListFacts& facts) {
  document.listed = facts.listed;
  document.listNumber = facts.listNumber;
  document.titleChanged = facts.titleChanged;
  document.listMissing = facts.listMissing;
}

}  // namespace

void openForEditing(EditorState& editor, platform::Platform& platform, const std::string& map) {
  editor.stage = EditorStage::Editing;
  editor.document.map = map;
  editor.view.screen = 0;
  editor.input.leftHeld = editor.input.rightHeld = false;
  editor.message.clear();
  editor.saveFailed = editor.document.listMissing = false;
  editor.recoveryTimerOn = false;
  editor.document.refused = false;

  std::vector<std::uint8_t> bytes;
  const std::string path = game::kLevelFolder + map;
  if (map.empty()) {
    editor.document.refused = true;
    editor.message = map + ": no level name the game can open";
    platform::reportRefused(editor.message);
  } else {
    const std::int64_t size = platform::fileSizeOf(path);
    if (size == -2) {
      editor.document.refused = true;
      editor.message = path + ": a folder, not a level file";
      platform::reportRefused(editor.message);
    } else if (size >= 0) {
      if (platform::refusedForSize(path, size, game::kMaxLevelFileBytes, "level file", "opened as an empty level")) {
        editor.document.refused = true;
        editor.message = path + ": too large to edit, never saved over";
      } else if (std::optional<std::vector<std::uint8_t>> read =
                     platform::readWholeFile(path, static_cast<std::size_t>(game::kMaxLevelFileBytes))) {
        bytes = std::move(*read);
      } else {
        editor.document.refused = true;
        editor.message = path + ": cannot be read, never saved over";
        platform::reportRefused(editor.message);
      }
    }
  }
  editor.document.level.open(std::move(bytes));
  editor.view.screens = editor.document.level.usedScreens();

  // The title from the level list, when it names the level.
  CursorList<game::LevelEntry> levels;
  game::loadLevelList(levels, platform);
  editor.document.listed = false;
  editor.document.listNumber = 0;
  editor.document.titleChanged = false;
  editor.document.title = map;
  if (const std::size_t dot = editor.document.title.rfind('.'); dot != std::string::npos && dot > 0)
    editor.document.title.resize(dot);
  std::int32_t number = 0;
  for (const game::LevelEntry& entry : levels) {
    ++number;
    if (entry.map == map) {
      editor.document.listed = true;
      editor.document.listNumber = number;
      editor.document.title = entry.desc;
      break;
    }
  }
  showTitle(editor);
}

// Everything that can be checked is checked before anything is written: the level's and
// the list's sizes against what the game reads, and the list's change. Only a failing write
// can then leave a save half done.
bool saveEdited(EditorState& editor) {
  const std::string path = game::kLevelFolder + editor.document.map;
  if (editor.document.refused) return fail(editor, path + ": not saved, the file was not opened whole");
  const std::vector<std::uint8_t> bytes = editor.document.level.fileBytes();
  if (static_cast<std::int64_t>(bytes.size()) > game::kMaxLevelFileBytes) {
    return fail(editor, path + ": not saved, " + std::to_string(bytes.size()) + " bytes, more than the " +
                            std::to_string(game::kMaxLevelFileBytes >> 20) + " MiB the game opens");
  }
  // From here until the files are kept, no other game changes the player's files, and the
  // level list read below is the one they hold now (in the browser, other tabs').
  platform::PlayerFilesChange change;
  const ListFacts before = listFactsOf(editor.document);
  const bool listChanges = !editor.document.listed || editor.document.titleChanged;
  std::int32_t number = 0;
  std::string error;
  std::optional<std::string> list;
  if (listChanges && !(list = changedLevelList(editor, number, error))) return fail(editor, "not saved, " + error);
  if (!platform::writeFileWhole(path, bytes, error)) return fail(editor, error);
  editor.document.level.markSaved();
  if (listChanges) {
    // The level is written: until the list is too, the save is half done and says so.
    editor.document.listMissing = !editor.document.listed;
    if (!platform::writeFileWhole(game::kLevelListPath, std::vector<std::uint8_t>(list->begin(), list->end()), error)) {
      return fail(editor,
                  editor.document.map + " saved, but " + error +
                      (editor.document.listed ? "; the title is not saved" : "; the level is not in the level list"));
    }
    if (!editor.document.listed) editor.document.listNumber = number;
    editor.document.listed = true;
    editor.document.titleChanged = editor.document.listMissing = false;
  }
  dropRecovery(editor);
  if (std::string reason; !change.keep(reason)) {
    // Neither file is kept: the edits stay unsaved, as they were.
    restoreListFacts(editor.document, before);
    editor.document.level.markUnsaved();
    return fail(editor, editor.document.map + ": not saved, " + reason);
  }
  editor.saveFailed = false;
  editor.message = "Gespeichert: " + editor.document.map;
  return true;
}

}  // namespace tromml::editor
