/*
 * Keeps a level's unsaved edits in a file of their own and brings them back when the level is next
 * opened. Writing, offering and removing pass one gate, mayKeepRecovery, and build the path from
 * the level's name, so they agree on whose file it is. recoveryWaiting fills editor.recovery from
 * disk, and recoveryQuestion and restoreRecovery then work on that offer, so it has to run before
 * them. Restoring leaves the file on disk; dropRecovery is the step that deletes it.
 */
#include "editor/editor_recovery.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "editor/editor_title.h"
#include "game/level_file.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/player_folder.h"
#include "platform/stderr_report.h"

namespace tromml::editor {

namespace {

// No more recovery files than this are looked at for the chooser.
constexpr std::size_t kMostRecoveredLevels = 10000;

// Why the edits cannot be kept (more than the reader takes back); "" when they can.
std::string tooLargeToKeep(const EditorState& editor, const std::vector<std::uint8_t>& level) {
  // The limit applies to the level's own bytes, before encodeRecovery wraps them, and a level
  // exactly at the limit still passes. The shift by 20 turns bytes into MiB for the message.
  if (static_cast<std::int64_t>(level.size()) > game::kMaxLevelFileBytes) {
    return std::to_string(level.size()) + " bytes, more than the " + std::to_string(game::kMaxLevelFileBytes >> 20) +
           " MiB a recovery file takes back";
  }
  if (titleAsTyped(editor).size() > kLongestRecoveryTitle) return "the title is longer than a recovery file holds";
  return "";
}

// The size test comes before the write, so edits too large to keep leave an earlier recovery file
// as it was. On failure `error` holds the reason.
bool writeRecovery(EditorState& editor, std::string& error) {
  RecoveryContents contents;
  contents.title = titleAsTyped(editor);
  // Without a level file basedOn stays empty, which levelChangedSince later takes as edits to a
  // level that had never been saved.
  if (editor.document.stamp.exists) {
    contents.basedOn = RecoveryBase{editor.document.stamp.size, editor.document.stamp.modifiedNanoseconds};
  }
  contents.level = editor.document.level.fileBytes();
  error = tooLargeToKeep(editor, contents.level);
  if (!error.empty()) {
    error = recoveryPath(editor) + ": not written, " + error;
    return false;
  }
  return platform::writeFileWhole(recoveryPath(editor), encodeRecovery(contents), error);
}

// The editor may write its level's recovery file: not another editor's, not the installed
// data's, and not while the one found waits for the player's answer.
bool mayKeepRecovery(const EditorState& editor) {
  // An empty level name is refused because the path would then be the folder followed by a bare
  // ".recovery".
  return levelOpen(editor) && !editor.document.refused && !editor.document.map.empty() &&
         editor.document.otherEditor == 0 && !platform::workingFolderIsInstalled();
}

// Edits not saved yet, a title being typed among them.
bool unsaved(const EditorState& editor) {
  return hasUnsavedEdits(editor) || titleAsTyped(editor) != editor.document.title;
}

// The timer's condition. keepEditsOnQuit tests the same parts one by one, because it reports a
// different reason for each.
bool editsToKeep(const EditorState& editor) {
  return mayKeepRecovery(editor) && editor.stage != EditorStage::RecoveryDialog && unsaved(editor);
}

std::string timeText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  char text[32] = {};
  // localtime_r gives null for a time whose year does not fit, and strftime gives 0 when the text
  // does not fit; both end as "?" in the dialog.
  if (localtime_r(&time, &local) == nullptr || std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local) == 0) {
    return "?";
  }
  return text;
}

// Why a recovery file cannot be taken back, in the status line's words and stderr's; false
// when it can.
bool unusable(const platform::OwnFile& file, RecoveryDamage damage, std::string& shown, std::string& said) {
  // A missing file gives false although there is nothing to offer, so the caller has to test for
  // Missing itself. `damage` counts only when the file was read without a problem.
  switch (file.problem) {
    case platform::OwnFileProblem::None:
      break;
    case platform::OwnFileProblem::Missing:
      return false;
    case platform::OwnFileProblem::Link:
      shown = "ein symbolischer Link", said = "a symbolic link, not followed";
      return true;
    case platform::OwnFileProblem::NotPlain:
      shown = "keine Datei", said = "not a plain file";
      return true;
    case platform::OwnFileProblem::TooLarge:
      shown = "zu gro\xDF", said = "larger than a recovery file can be";
      return true;
    case platform::OwnFileProblem::Unreadable:
      shown = "nicht lesbar", said = std::string("cannot be read (") + std::strerror(file.error) + ")";
      return true;
  }
  switch (damage) {
    case RecoveryDamage::None:
      return false;
    case RecoveryDamage::Empty:
      shown = "leer", said = "empty";
      return true;
    case RecoveryDamage::Cut:
      shown = "abgeschnitten", said = "cut short";
      return true;
    case RecoveryDamage::Garbage:
      shown = "kein gesichertes Level", said = "neither a recovery file nor a whole level";
      return true;
  }
  return false;
}

// The level changed after the edits were kept: the level file is not the one they were made
// to, or (a file of the first versions, which does not say) it is newer than they are.
bool levelChangedSince(const EditorState& editor, const RecoveryOffer& offer) {
  const platform::FileStamp& level = editor.document.stamp;
  if (!level.exists) return false;  // a level deleted since: nothing newer to lose
  // Whole seconds are compared, so a level saved in the same second does not count as newer:
  // modified at 100.9 s with edits kept at 100 s gives 100 > 100, false.
  if (!offer.contents.title) return level.modifiedNanoseconds / 1000000000 > offer.keptSeconds;
  if (!offer.contents.basedOn) return true;  // kept for a new level, and now there is one
  // Any difference counts, not just a later time: a level file replaced by an older copy is also a
  // changed one.
  return offer.contents.basedOn->size != level.size ||
         offer.contents.basedOn->modifiedNanoseconds != level.modifiedNanoseconds;
}

}  // namespace

std::string recoveryPathOf(const std::string& map) { return game::kLevelFolder + map + ".recovery"; }

std::string recoveryPath(const EditorState& editor) { return recoveryPathOf(editor.document.map); }

void keepEditsOnQuit(EditorState& editor) {
  if (!mayKeepRecovery(editor) || !unsaved(editor)) {
    if (levelOpen(editor) && unsaved(editor)) {
      platform::reportRefused("unsaved edits of " + editor.document.map + " not kept: " +
                              (platform::workingFolderIsInstalled()
                                   ? std::string(platform::kInstalledDataReason)
                                   : "another editor keeps the level's recovery file"));
    }
    return;
  }
  // The file on disk holds the edits of an earlier session that the player has not decided on;
  // writing the present ones would replace them.
  if (editor.stage == EditorStage::RecoveryDialog) {
    platform::reportRefused(recoveryPath(editor) + " left as it was: it still waits for an answer");
    return;
  }
  std::string error;
  if (writeRecovery(editor, error)) {
    platform::reportRefused("unsaved edits of " + editor.document.map + " kept in " + recoveryPath(editor) +
                            "; the editor offers them the next time the level is opened");
  } else {
    platform::reportRefused("unsaved edits of " + editor.document.map + " lost: " + error);
  }
}

void recoveryTimer(EditorState& editor, FrameClock& clock) {
  // Saving, or anything else that leaves nothing to keep, stops the timer, so the next edit waits
  // a full interval before its first write.
  if (!editsToKeep(editor)) {
    editor.recoveryTimerOn = false;
    return;
  }
  if (!editor.recoveryTimerOn) {
    editor.recoveryTimerOn = true;
    editor.recoverySince = clock.frameTick;
  }
  if (!timerFires(clock, editor.recoverySince, kRecoveryIntervalMs)) return;
  std::string error;
  // A failed write leaves the timer on and the edits unsaved, so a later firing tries again.
  if (!writeRecovery(editor, error)) platform::reportRefused("no recovery file: " + error);
}

bool recoveryWaiting(EditorState& editor) {
  // Cleared first, so that a false result never leaves the offer of a level opened earlier.
  editor.recovery = RecoveryOffer{};
  if (!mayKeepRecovery(editor)) return false;
  const std::string path = recoveryPath(editor);
  const platform::OwnFile file = platform::readOwnFile(path, largestRecovery());
  RecoveryOffer offer;
  const RecoveryDamage damage = file.problem == platform::OwnFileProblem::None
                                    ? decodeRecovery(file.bytes, offer.contents)
                                    : RecoveryDamage::None;
  std::string shown;
  std::string said;
  if (unusable(file, damage, shown, said)) {
    editor.message = "Nicht wiederherstellbar, " + path + " ist " + shown;
    platform::reportRefused(path + ": not offered, " + said);
    return false;
  }
  if (file.problem == platform::OwnFileProblem::Missing) return false;
  offer.keptSeconds = file.modifiedSeconds;
  offer.levelSeconds = editor.document.stamp.modifiedNanoseconds / 1000000000;
  // Comes after decoding and after keptSeconds is set, since levelChangedSince reads both.
  offer.stale = levelChangedSince(editor, offer);
  editor.recovery = std::move(offer);
  return true;
}

std::vector<std::string> recoveryQuestion(const RecoveryOffer& offer) {
  if (!offer.stale) return {"Ungespeicherte \xC4nderungen gefunden. Wiederherstellen?"};
  if (offer.confirming) {
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows:
    // the b and e of "ber" would become part of it.
    return {"Das Level ist neuer als die \xC4nderungen (" + timeText(offer.levelSeconds) + ").",
            "Trotzdem \xFC"
            "ber das neuere Level wiederherstellen?"};
  }
  return {"Ungespeicherte \xC4nderungen vom " + timeText(offer.keptSeconds) + " gefunden.",
          "Das Level wurde danach ge\xE4ndert (" + timeText(offer.levelSeconds) + "). Wiederherstellen?"};
}

bool restoreRecovery(EditorState& editor) {
  RecoveryOffer& offer = editor.recovery;
  // The caller keeps the dialog up on false; recoveryQuestion then words the second question from
  // `confirming`, and the next call restores.
  if (offer.stale && !offer.confirming) {
    offer.confirming = true;
    return false;
  }
  // Moves the bytes out of the offer, so the offer cannot be restored twice. markUnsaved has to
  // follow open, after which the level would count as unmodified although its file lacks these
  // edits.
  editor.document.level.open(std::move(offer.contents.level));
  editor.document.level.markUnsaved();
  editor.view.screens = editor.document.level.usedScreens();
  // A recovery file without a title leaves the open level's title alone.
  if (offer.contents.title && *offer.contents.title != editor.document.title) {
    editor.document.title = *offer.contents.title;
    editor.document.titleChanged = true;
    showTitle(editor);
  }
  editor.message = "Wiederhergestellt: " + recoveryPath(editor);
  // Last, because `offer` refers to this same object and its title is read above.
  editor.recovery = RecoveryOffer{};
  return true;
}

void addRecoveredLevels(std::vector<game::LevelEntry>& levels) {
  if (platform::workingFolderIsInstalled()) return;
  constexpr std::string_view kEnd = ".lvl.recovery";
  std::vector<std::string> names = platform::ownFileNames(game::kLevelFolder, kMostRecoveredLevels);
  // Sorted so the chooser's order does not depend on how the folder lists its files.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // A name that is nothing but the ending would give a level without a name.
    if (!name.ends_with(kEnd) || name.size() == kEnd.size()) continue;
    // Cuts ".recovery" alone: "cave.lvl.recovery" gives the map "cave.lvl". Without a stored title
    // the entry below also drops the four characters of ".lvl" and shows "cave".
    const std::string map = name.substr(0, name.size() - std::string_view(".recovery").size());
    const bool listed = std::any_of(levels.begin(), levels.end(), [&](const auto& entry) { return entry.map == map; });
    if (listed) continue;
    // Reads the start of the file for its title and does not check the level behind it, so an
    // entry listed here may still be turned down by recoveryWaiting once opened.
    const platform::OwnFile start = platform::readOwnFile(recoveryPathOf(map), kRecoveryTitleSpan, true);
    if (start.problem != platform::OwnFileProblem::None) continue;
    const std::optional<std::string> title = recoveryTitle(start.bytes);
    levels.push_back(game::LevelEntry{map, title && !title->empty() ? *title : map.substr(0, map.size() - 4)});
  }
}

void dropRecovery(EditorState& editor) {
  // Neither the stage nor unsaved edits matter here, so a file the player refused can go while the
  // level is unmodified.
  if (!mayKeepRecovery(editor)) return;
  platform::removeFile(recoveryPath(editor));
}

}  // namespace tromml::editor
