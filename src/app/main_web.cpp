// Tromml in a browser page: the program entry of the web build. Plays a game from the data
// folder the page preloaded (or, for a link holding a level or a level file the player
// opened, that level; a challenge's link races its run), recording it, and tells the page
// when it ended and where the recording is; the page can then offer it for saving, and its
// "Play again" calls tromml_play for the next game, in the same page and with the page's
// files as they are. tromml_edit runs the level editor in the same way ("Make a level"). The
// player's folder, where the editor saves, is the page's "/player", which the page keeps in
// the browser's storage; the preloaded data lies under it as an installed game's data lies
// under the player's folder on the desktop (--data with --under). tromml_replay, which the
// page calls with a recording it was given (whose start tromml_recording_start_taken judged
// first), replays it on the headless device in a scratch copy of the player's folder and
// hands the page the end state the desktop's --replay prints (or why the recording was
// refused). tromml_unsaved_edits and tromml_keep_edits serve the page being left,
// tromml_editing_level the page's other tabs, and tromml_editor_message the page's probe.
// tromml_click, tromml_press, tromml_drag, tromml_release, tromml_press_key and
// tromml_title_text are the page's touch controls; tromml_paste hands the game what the
// player pasted into the page.
#include <malloc.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "app/game_driver.h"
#include "app/race.h"
#include "app/replay.h"
#include "app/shared_level_input.h"
#include "editor/editor_recovery.h"
#include "editor/editor_share.h"
#include "editor/editor_state.h"
#include "game/level_file.h"
#include "game/share_code.h"
#include "gui/text_field.h"
#include "platform/code_page.h"
#include "platform/device/headless_device.h"
#include "platform/device/input_recording.h"
#include "platform/device/recording_device.h"
#include "platform/device/sdl_device.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/quit_signals.h"
#include "platform/web/page_device.h"
#include "platform/web/page_messages.h"

namespace {

// Where the page preloads the runtime folder, where it keeps the player's files, and where
// the played game's recording and the level files the player opens go.
constexpr const char* kDataFolder = "/game";
constexpr const char* kPlayerFolder = "/player";
constexpr const char* kRecordingFolder = "/recordings";
constexpr const char* kRecordingFile = "/recordings/played.trr";
constexpr const char* kOpenedFolder = "/opened/";
// Where a recording the player gave is replayed, on a copy of the player's files.
constexpr const char* kReplayFolder = "/replay";

// The page device and the state of the game being played; null between games.
tromml::platform::PageDevice* playing = nullptr;
tromml::GameState* playingState = nullptr;
// The level of a file the player opened, for the next game.
std::optional<tromml::game::SharedLevel> openedLevel;

// The level of the page's link (...#level=CODE), played at once as --play plays it. A
// refused one is said on the page (and on stderr), and the game starts as usual.
std::optional<tromml::game::DecodedCode> codeOfThePagesLink() {
  const std::string fragment = tromml::platform::pageFragment();
  if (fragment.find(tromml::game::kShareLinkMark) == std::string::npos) return std::nullopt;
  std::string reason;
  std::optional<tromml::game::DecodedCode> decoded = tromml::app::sharedCodeIn(fragment, reason);
  if (decoded) return decoded;
  std::cerr << "tromml: the link's level: " << reason << '\n';
  tromml::platform::tellPageSharedLevelRefused(reason, false);
  return std::nullopt;
}

// The next game's level: a level file the player opened, else the page's link's, which a
// challenge's link races as --play races it: its run checked on its level by the page's
// game; a run that does not win it is said on the page (and on stderr), and the level is
// played alone.
void setUpTheLevel(tromml::GameState& state) {
  if (openedLevel) {
    state.sharedLevel = std::exchange(openedLevel, std::nullopt);
    return;
  }
  std::optional<tromml::game::DecodedCode> decoded = codeOfThePagesLink();
  if (!decoded) return;
  if (decoded->challenge) {
    std::string reason;
    state.race = tromml::app::raceOfCode(*decoded, reason);
    if (!state.race) {
      std::cerr << "tromml: the link's challenge: the run is refused (" << reason << "); the level is played alone\n";
      tromml::platform::tellPageRaceRefused(reason);
    }
  }
  state.sharedLevel = std::move(decoded->level);
}

// One game (or the editor), from start-up to its end; a game is recorded. The page hears
// how it ended. -1 when one is already running.
int runOnThePage(bool edit) {
  if (playing != nullptr) return -1;
  tromml::platform::forgetQuitRequest();
  // The page is the window: the canvas is the frame's size and the page scales it.
  tromml::platform::SdlDevice screen(tromml::platform::DisplaySettings{false, 1});
  tromml::platform::PageDevice page(screen);
  tromml::GameState state;
  if (!edit) setUpTheLevel(state);
  std::unique_ptr<tromml::platform::RecordingDevice> recorder;
  if (!edit) {
    recorder = std::make_unique<tromml::platform::RecordingDevice>(page, kRecordingFile,
                                                                   tromml::app::recordedSessionOf(state, false));
  }
  tromml::platform::Device* device = &page;
  if (recorder && recorder->ok()) device = recorder.get();

  int exitCode = 0;
  {
    tromml::platform::Platform platform(*device);
    playing = &page;
    playingState = &state;
    exitCode = tromml::app::runGame(state, platform, edit);
    playing = nullptr;
    playingState = nullptr;
  }
  const bool recorded = recorder && recorder->ok() && exitCode == tromml::app::kExitOk && recorder->finish();
  if (recorder && !recorded) std::cerr << "tromml: the game was not recorded: " << recorder->error() << '\n';
  tromml::platform::tellPageGameEnded(exitCode, recorded ? kRecordingFile : "", edit);
  return exitCode;
}

// The name of the file a level is downloaded as: its file's name with ".tromml" for ".lvl",
// with every character but a-z, A-Z, 0-9, "-" and "_" as "_".
std::string downloadNameOf(const std::string& map) {
  std::string stem = map.substr(0, map.rfind(".lvl"));
  for (char& c : stem) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!plain) c = '_';
  }
  return (stem.empty() ? "level" : stem) + ".tromml";
}

}  // namespace

// One game, from start-up to its end, recorded; the page hears how it ended.
extern "C" int tromml_play() { return runOnThePage(false); }

// The level editor with its chooser, until it is left; the page hears when.
extern "C" int tromml_edit() { return runOnThePage(true); }

// Ends the game being played, as a quit signal ends it on the desktop (the editor keeps its
// unsaved edits in its recovery file); the page hears the end as usual.
extern "C" void tromml_end_game() {
  if (playing != nullptr) tromml::platform::askToQuit();
}

// A level file the player opened, which the page wrote as kOpenedFolder + name: kept for the
// next game when it holds a level (1); otherwise the page hears why not, as for its link (0).
extern "C" int tromml_open_level_file(const char* name) {
  const std::string file = name != nullptr ? name : "";
  std::string reason;
  openedLevel = tromml::app::sharedLevelIn(kOpenedFolder + file, reason);
  if (openedLevel) return 1;
  if (reason.starts_with(kOpenedFolder)) reason.erase(0, std::string(kOpenedFolder).size());
  std::cerr << "tromml: the opened level: " << reason << '\n';
  tromml::platform::tellPageSharedLevelRefused(reason, true);
  return 0;
}

// "Download level": the level open in the editor, as it is now, handed to the page as the
// content of a .tromml file (its code and a newline, as --share prints it), or why not.
extern "C" void tromml_download_level() {
  if (playingState == nullptr || !tromml::editor::levelOpen(playingState->editor)) {
    tromml::platform::tellPageLevelFile("", "", "no level is open in the editor");
    return;
  }
  std::string reason;
  const std::optional<std::string> code = tromml::editor::shareCodeOfEdited(playingState->editor, reason);
  tromml::platform::tellPageLevelFile(downloadNameOf(playingState->editor.document.map), code ? *code + "\n" : "",
                                      reason);
}

// A tap on the picture: a click of `button` (1 left, 2 the right one, which the editor erases with) at (x, y).
extern "C" void tromml_click(int x, int y, int button) {
  if (playing != nullptr) playing->click(x, y, button);
}

// A long press on the picture (the left button) or a tap with two fingers (the button the
// editor erases with): `button` down at (x, y), dragged, and let go.
extern "C" void tromml_press(int x, int y, int button) {
  if (playing != nullptr) playing->press(x, y, button);
}
extern "C" void tromml_drag(int x, int y) {
  if (playing != nullptr) playing->dragTo(x, y);
}
extern "C" void tromml_release() {
  if (playing != nullptr) playing->release();
}

// A swipe, an on-screen arrow or the "Menu" button: a key by PC scan code, pressed and let go.
extern "C" void tromml_press_key(int pcScanCode) {
  if (playing != nullptr) playing->pressKey(pcScanCode);
}

// The page's field for the level's title (a touch screen's keyboard comes up for a page's
// field only) edits the editor's own title field while that has the keyboard: given the page
// field's text (UTF-8), the field's whole text becomes it, taken by the field's own rules (the
// game's code page, its length, the characters a title may not hold); null leaves it as it
// is. The text the field holds then, as UTF-8, for the page to show, until the next call;
// null while the editor shows no title field (no level is open, a dialog asks, or the grid
// and the palette with the field are hidden), and the page's field then takes no text.
extern "C" const char* tromml_title_text(const char* utf8) {
  static std::string shown;
  if (playingState == nullptr) return nullptr;
  const tromml::editor::EditorState& editor = playingState->editor;
  if (editor.stage != tromml::editor::EditorStage::Editing || !editor.view.gridShown) return nullptr;
  tromml::gui::TextField& field = playingState->editor.titleField;
  if (utf8 != nullptr && field.focused) {
    std::size_t refused = 0;
    tromml::gui::replaceText(field, tromml::platform::typedTextToCodePage(utf8, refused));
  }
  shown = tromml::platform::codePageToUtf8(field.text);
  return shown.c_str();
}

// What the player pasted into the page (UTF-8), which the page wrote as kOpenedFolder +
// "pasted", for the game's next paste; up to a little more than a shared level's file.
extern "C" void tromml_paste() {
  const std::string file = std::string(kOpenedFolder) + "pasted";
  const auto text = tromml::platform::readWholeFile(file, tromml::app::kMaxSharedFileBytes + 1);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (playing != nullptr) playing->pasted(text ? std::string(text->begin(), text->end()) : std::string());
}

// The bytes the game holds on its heap, for the page's probe to see that a game leaves
// nothing behind.
extern "C" double tromml_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// 1 while the level editor has edits that are not saved: the page asks before it is left.
extern "C" int tromml_unsaved_edits() {
  return playingState != nullptr && tromml::editor::levelOpen(playingState->editor) &&
                 tromml::editor::hasUnsavedEdits(playingState->editor)
             ? 1
             : 0;
}

// The page is being left: the editor's unsaved edits go into the level's recovery file, as
// when the desktop's editor is told to quit, and are offered the next time it is opened.
extern "C" void tromml_keep_edits() {
  if (playingState != nullptr) tromml::editor::keepEditsOnQuit(playingState->editor);
}

// The file of the level open in the editor (its name in the page's file system, below the
// player's folder), "" when none is open: the page tells other tabs which level it edits.
extern "C" const char* tromml_editing_level() {
  static std::string level;
  level.clear();
  if (playingState != nullptr && tromml::editor::levelOpen(playingState->editor)) {
    level = tromml::platform::fileSystemName(tromml::game::kLevelFolder + playingState->editor.document.map);
  }
  return level.c_str();
}

// What the editor's status line says after its text of the screen and the tool (the last
// save's outcome, say), for the page's probe.
extern "C" const char* tromml_editor_message() {
  return playingState != nullptr ? playingState->editor.message.c_str() : "";
}

// How many bytes of a recording the page hands tromml_recording_start_taken.
extern "C" int tromml_recording_start_bytes() { return static_cast<int>(tromml::platform::kInputRecordStartBytes); }

// Whether the start of a recording the player gave (the page wrote its first bytes to
// path) is a recording's: 1, or 0 after the page heard why not, as a replay would say it.
extern "C" int tromml_recording_start_taken(const char* path, const char* name) {
  const auto start =
      tromml::platform::readWholeFile(path != nullptr ? path : "", tromml::platform::kInputRecordStartBytes);
  const std::string problem =
      start ? tromml::platform::inputRecordStartProblem(*start) : std::string("not a readable file");
  if (problem.empty()) return 1;
  tromml::platform::tellPageReplayDone(tromml::app::kReplayFailed, "",
                                       std::string("tromml: ") + (name != nullptr ? name : "") + ": " + problem + "\n");
  return 0;
}

// The page's request to replay the recording at path (a file it wrote into the page's file
// system); the result reaches the page through tellPageReplayDone. The replay runs in a
// scratch folder holding a copy of the player's files, so what it saves (an editing
// session's level and level list) is never one of the player's files. The page calls it
// while the game sleeps, so nothing in it may hand the browser its turn: a save into the
// player's folder once did (the flush of a file kept in the browser's storage waited for the
// storage), which unwound the replay over the sleeping game's saved stack and ended the
// page's game with "memory access out of bounds".
extern "C" int tromml_replay(const char* path) {
  std::ostringstream summary;
  std::ostringstream errors;
  int exitCode = tromml::app::kReplayFailed;
  std::error_code failed;
  std::filesystem::remove_all(kReplayFolder, failed);
  std::filesystem::copy(kPlayerFolder, kReplayFolder, std::filesystem::copy_options::recursive, failed);
  if (!failed) std::filesystem::current_path(kReplayFolder, failed);
  if (failed) {
    errors << "tromml: no scratch folder to replay in: " << failed.message() << '\n';
  } else {
    tromml::platform::HeadlessDevice headless;
    exitCode = tromml::app::runReplay(headless, path != nullptr ? path : "", summary, errors);
  }
  std::filesystem::current_path(kPlayerFolder, failed);
  std::filesystem::remove_all(kReplayFolder, failed);
  tromml::platform::tellPageReplayDone(exitCode, summary.str(), errors.str());
  return exitCode;
}

int main() {
  std::error_code failed;
  // The page filled the player's folder from the browser's storage before this; without it, one for
  // this visit.
  std::filesystem::create_directories(kPlayerFolder, failed);
  std::filesystem::current_path(kPlayerFolder, failed);
  if (failed) {
    tromml::platform::tellPageGameEnded(1, "", false);
    return 1;
  }
  tromml::platform::setInstalledDataFolder(kDataFolder);
  std::filesystem::create_directories(kRecordingFolder, failed);
  std::filesystem::create_directories(kOpenedFolder, failed);
  return tromml_play();
}
