// The editor's work kept safe on the headless device: a recovery file waiting for an answer
// is left alone, a level that has only a recovery file is in the chooser, the minute timer
// runs in the play-test, the recovery keeps the title, one editor per level (the lock
// beside it), no save silently over a file changed on disk, a stale recovery asked about
// twice, the installed data never written, a recovery too large to take back not announced,
// the leftovers of killed saves cleared, and only whole recovery files offered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/editor_recovery.h"
#include "editor/editor_view.h"
#include "editor/recovery_format.h"
#include "game/level_file.h"
#include "game/level_layout.h"
#include "game/level_source.h"
#include "game/share_code.h"
#include "platform/files.h"
#include "support/headless_game.h"

namespace tromml {
namespace {

constexpr int kCtrl = platform::key::LeftCtrl;
constexpr int kS = platform::key::S;
constexpr int kV = platform::key::V;
constexpr int kF5 = platform::key::F5;

constexpr const char* kList = "; mine\r\n[general]\r\nlevels=1\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes\r\n";
constexpr const char* kLevelA = "data/levels/a.lvl";
constexpr const char* kRecoveryA = "data/levels/a.lvl.recovery";

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A level file with a ground tile in each of the cells given (column, row) of screen 0.
std::string levelWith(std::initializer_list<std::pair<int, int>> cells) {
  game::LevelHeader header;
  header.objectCount = static_cast<std::int32_t>(cells.size());
  std::vector<std::uint8_t> bytes;
  game::appendLevelHeader(bytes, header);
  for (const auto& [column, row] : cells) {
    game::LevelObject object;
    object.kind = game::kGround;
    object.x = column * game::kCellSize;
    object.y = row * game::kCellSize;
    object.objectText.assign("ground");
    game::appendLevelRecord(bytes, object);
  }
  return text(bytes);
}

std::size_t objectCount(const std::string& level) {
  game::LevelSource source;
  std::vector<game::SourcedObject> objects;
  game::readLevelSource(std::vector<std::uint8_t>(level.begin(), level.end()), source, objects);
  return objects.size();
}

std::string recoveryFile(const std::string& title, const std::string& level,
                         std::optional<editor::RecoveryBase> basedOn = std::nullopt) {
  editor::RecoveryContents kept;
  kept.title = title;
  kept.basedOn = basedOn;
  kept.level.assign(level.begin(), level.end());
  return text(editor::encodeRecovery(kept));
}

// What a recovery file keeps; its damage otherwise.
editor::RecoveryDamage keptIn(const std::filesystem::path& file, editor::RecoveryContents& kept) {
  return editor::decodeRecovery(bytesOf(contents(file)), kept);
}

// Sets a file's time to a local time of the day given.
void setTime(const std::filesystem::path& file, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct EditorGame : testing::HeadlessGame {
  // The editor on `map` ("" for the chooser), in a folder holding kList and what `prepare`
  // writes.
  explicit EditorGame(const std::string& map, const std::function<void(const testing::WorkingDir&)>& prepare = {}) {
    dir.write("data/levels/levellist.txt", kList);
    if (prepare) prepare(dir);
    state.editor.document.map = map;
    started = driver.start(true);
  }
  void click(int x, int y) {
    device.pushMouseMotion(-5000, -5000);
    device.pushMouseMotion(x, y);
    frames(1);
    device.pushMouseButton(1, true);
    frames(1);
    device.pushMouseButton(1, false);
    frames(1);
  }
  // A click as a hand makes it: the button stays down for a few frames.
  void slowClick(int x, int y) {
    device.pushMouseMotion(-5000, -5000);
    device.pushMouseMotion(x, y);
    frames(1);
    device.pushMouseButton(1, true);
    frames(4);
    device.pushMouseButton(1, false);
    frames(1);
  }
  void ctrlTap(int code) {
    device.setKey(kCtrl, true);
    tap(code);
    device.setKey(kCtrl, false);
    frames(1);
  }
  // A minute and a second of the frame's clock, a frame after it.
  void aMinuteLater() {
    device.advance(editor::kRecoveryIntervalMs + 1000);
    frames(1);
  }
  // The game told to quit (a signal); what it said on stderr.
  std::string quitBySignal() {
    ::testing::internal::CaptureStderr();
    driver.quit();
    return ::testing::internal::GetCapturedStderr();
  }
  std::filesystem::path at(const std::string& name) const { return dir.path() / name; }
  bool started = false;
};

// The installed data folder, as main() sets it, put back to none at the end.
struct InstalledDataFolder {
  ~InstalledDataFolder() { platform::setInstalledDataFolder(""); }
  // The player's folder lies over it, as the launcher starts the game.
  void liesUnderThePlayersFolder() { platform::setInstalledDataFolder(folder.path().string()); }
  // There is no player's folder: the game plays in the installed data itself.
  void isTheWorkingFolder(const testing::WorkingDir& dir) { platform::setInstalledDataFolder(dir.path().string()); }
  testing::WorkingDir folder;
};

// The recovery dialog's buttons: the first at the dialog's left, the second 250 to its right.
constexpr int kPlainDialogLeft = 262 + 10;
constexpr int kWideDialogLeft = 162 + 10;
constexpr int kButtonRow = 370 + 15;

// A pasted level whose recovery file waits for an answer: neither the minute nor a quit
// signal writes the fresh paste over it, and restoring it gives back what it kept, title
// and all.
TEST(EditorSafety, ARecoveryWaitingForItsAnswer_IsLeftAlone_ByTheTimerAndByAQuitSignal) {
  std::string reason;
  const std::optional<std::string> code = game::encodeShareCode(game::SharedLevel{"Die Wiese", {}}, reason);
  ASSERT_TRUE(code) << reason;
  // Pasted, four tiles placed, killed before the first save.
  std::string kept;
  {
    EditorGame game("");
    ASSERT_TRUE(game.started);
    game.device.setClipboardText(*code);
    game.ctrlTap(kV);
    ASSERT_EQ(game.state.editor.document.map, "die_wiese.lvl");
    for (int column = 3; column <= 6; ++column) game.click(column * 32, 10 * 32);
    game.quitBySignal();
    kept = contents(game.at("data/levels/die_wiese.lvl.recovery"));
  }
  // Pasted again: the dialog offers what was kept, and nothing writes the fresh paste over it.
  EditorGame game("", [&](const testing::WorkingDir& dir) { dir.write("data/levels/die_wiese.lvl.recovery", kept); });
  ASSERT_TRUE(game.started);
  game.device.setClipboardText(*code);
  game.ctrlTap(kV);
  ASSERT_EQ(game.state.editor.document.map, "die_wiese.lvl");
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);

  game.aMinuteLater();
  EXPECT_EQ(contents(game.at("data/levels/die_wiese.lvl.recovery")), kept) << "the timer wrote over it";
  game.aMinuteLater();
  EXPECT_EQ(contents(game.at("data/levels/die_wiese.lvl.recovery")), kept);

  game.click(kPlainDialogLeft + 100, kButtonRow);  // restore
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::Editing);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 4u);
  EXPECT_EQ(game.state.editor.document.title, "Die Wiese");
  EXPECT_EQ(game.state.editor.message, "Wiederhergestellt: ./data/levels/die_wiese.lvl.recovery");
}

TEST(EditorSafety, AQuitSignalWhileTheRecoveryDialogIsUp_LeavesTheRecoveryAsItWas) {
  const std::string kept = recoveryFile("Die Wiese", levelWith({{3, 3}}));
  EditorGame game("", [&](const testing::WorkingDir& dir) { dir.write("data/levels/die_wiese.lvl.recovery", kept); });
  ASSERT_TRUE(game.started);
  std::string reason;
  game.device.setClipboardText(*game::encodeShareCode(game::SharedLevel{"Die Wiese", {}}, reason));
  game.ctrlTap(kV);
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
  const std::string said = game.quitBySignal();
  EXPECT_EQ(contents(game.at("data/levels/die_wiese.lvl.recovery")), kept);
  EXPECT_NE(said.find("still waits for an answer"), std::string::npos) << said;
  EXPECT_EQ(said.find("kept in"), std::string::npos) << said;
}

// A pasted level killed before its first save has only its recovery file: the chooser lists
// it under the title it keeps, after the list's levels. Links, other files and recovery files
// of listed levels are not listed again.
TEST(EditorSafety, ALevelWithOnlyARecoveryFile_IsInTheChooser) {
  testing::WorkingDir outside;
  const std::filesystem::path theirs = outside.write("x.lvl.recovery", recoveryFile("Fremd", levelWith({})));
  EditorGame game("", [&](const testing::WorkingDir& dir) {
    dir.write("data/levels/die_wiese.lvl.recovery", recoveryFile("Die Wiese", levelWith({{3, 3}})));
    dir.write("data/levels/alt.lvl.recovery", levelWith({{3, 3}}));  // of the first versions: no title
    dir.write(kRecoveryA, recoveryFile("Erstes", levelWith({})));
    dir.write("data/levels/levellist.txt.recovery", "");
    std::filesystem::create_symlink(theirs, dir.path() / "data/levels/fremd.lvl.recovery");
  });
  ASSERT_TRUE(game.started);
  const std::vector<game::LevelEntry>& choices = game.state.editor.choices;
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].map, "a.lvl");
  EXPECT_EQ(choices[1].map, "alt.lvl");
  EXPECT_EQ(choices[1].desc, "alt");
  EXPECT_EQ(choices[2].map, "die_wiese.lvl");
  EXPECT_EQ(choices[2].desc, "Die Wiese");

  game.click(312 + 200, 80 + 2 * 34 + 15);  // the third button
  ASSERT_EQ(game.state.editor.document.map, "die_wiese.lvl");
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
}

// The play-test keeps the editor's minute timer running: a minute in it, then a kill, and the
// edit is kept.
TEST(EditorSafety, TheMinuteTimer_RunsDuringThePlayTest) {
  EditorGame game("a.lvl");
  ASSERT_TRUE(game.started);
  game.tap(platform::key::digit(2));  // a coin, so the play-test is not won at once
  game.click(10 * 32, 10 * 32);
  game.tap(kF5);
  ASSERT_EQ(game.state.screenState, app::ScreenState::PlayTest);
  game.aMinuteLater();
  ASSERT_EQ(game.state.screenState, app::ScreenState::PlayTest);
  editor::RecoveryContents kept;
  ASSERT_EQ(keptIn(game.at(kRecoveryA), kept), editor::RecoveryDamage::None) << "no recovery file in the play-test";
  EXPECT_EQ(objectCount(text(kept.level)), 1u);
}

// A new title, typed and taken or still being typed, is kept with the level and given back
// on restoring; a recovery file of the first versions (the level alone) is still taken.
TEST(EditorSafety, ARecovery_KeepsTheTitle_AndOneOfTheFirstVersionsIsStillTaken) {
  std::string kept;
  {
    EditorGame game("a.lvl");
    ASSERT_TRUE(game.started);
    game.click(652 + 330, 20);  // the title field
    game.device.typeText(" neu");
    game.frames(1);
    const std::string said = game.quitBySignal();
    EXPECT_NE(said.find("kept in"), std::string::npos) << said;
    editor::RecoveryContents contents;
    ASSERT_EQ(keptIn(game.at(kRecoveryA), contents), editor::RecoveryDamage::None);
    EXPECT_EQ(contents.title, "Erstes neu");
    kept = ::tromml::contents(game.at(kRecoveryA));
  }
  for (const std::string& file : {kept, levelWith({{2, 2}, {3, 2}})}) {
    EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) { dir.write(kRecoveryA, file); });
    ASSERT_TRUE(game.started);
    ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
    game.click(kPlainDialogLeft + 100, kButtonRow);
    EXPECT_EQ(game.state.editor.message, "Wiederhergestellt: ./data/levels/a.lvl.recovery");
    const bool firstVersion = &file != &kept && file != kept;
    EXPECT_EQ(game.state.editor.document.title, firstVersion ? "Erstes" : "Erstes neu");
    EXPECT_EQ(game.state.editor.document.titleChanged, !firstVersion);
    EXPECT_EQ(game.state.editor.document.level.objects().size(), firstVersion ? 2u : 0u);
    game.ctrlTap(kS);
    EXPECT_NE(contents(game.at("data/levels/levellist.txt")).find(firstVersion ? "desc=Erstes\r" : "desc=Erstes neu"),
              std::string::npos);
  }
}

// The process number of a process that has ended (and was waited for).
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Editor B opens a level a live editor A holds (A's number in the lock): B is told, is not
// offered A's recovery file, and neither its quit nor its VERWERFEN touches that file.
TEST(EditorSafety, ALevelAnotherLiveEditorHolds_IsSaidSo_AndItsRecoveryIsNeitherOfferedNorTouched) {
  const std::string theirs = recoveryFile("Erstes", levelWith({{1, 1}}));
  const std::string holder = std::to_string(::getppid());
  EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) {
    dir.write(kRecoveryA, theirs);
    dir.write("data/levels/a.lvl.lock", holder + "\n");
  });
  ASSERT_TRUE(game.started);
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::Editing) << "offered another editor's recovery";
  const std::string status = editor::statusLine(game.state.editor);
  EXPECT_NE(status.find("Auch in Prozess " + holder + " offen"), std::string::npos) << status;
  game.click(10 * 32, 10 * 32);
  game.aMinuteLater();
  EXPECT_EQ(contents(game.at(kRecoveryA)), theirs) << "the timer wrote over the other editor's recovery";
  game.tap(platform::key::Escape);
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  game.click(452 + 10, 370 + 10);  // discard
  EXPECT_FALSE(game.driver.running());
  EXPECT_EQ(contents(game.at(kRecoveryA)), theirs) << "VERWERFEN removed the other editor's recovery";
  EXPECT_EQ(contents(game.at("data/levels/a.lvl.lock")), holder + "\n");
}

// A lock of a process that is gone (killed), empty or garbage is taken over; the lock goes
// when the editor is left; a link in the lock's place is never written through.
TEST(EditorSafety, AStaleLock_IsTakenOver_AndTheLockGoesWithTheEditor) {
  const std::string mine = std::to_string(::getpid()) + "\n";
  for (const std::string& stale : {std::to_string(endedProcess()) + "\n", std::string(), std::string("garbage")}) {
    EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) {
      dir.write(kRecoveryA, recoveryFile("Erstes", levelWith({{1, 1}})));
      dir.write("data/levels/a.lvl.lock", stale);
    });
    ASSERT_TRUE(game.started);
    EXPECT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog) << "lock \"" << stale << "\"";
    EXPECT_EQ(contents(game.at("data/levels/a.lvl.lock")), mine);
    game.click(kPlainDialogLeft + 250 + 50, kButtonRow);  // drop it
    EXPECT_FALSE(std::filesystem::exists(game.at(kRecoveryA)));
    game.tap(platform::key::Escape);
    EXPECT_FALSE(game.driver.running());
    EXPECT_FALSE(std::filesystem::exists(game.at("data/levels/a.lvl.lock"))) << "left behind";
  }
  testing::WorkingDir outside;
  const std::filesystem::path diary = outside.write("diary", "dear diary");
  EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) {
    std::filesystem::create_symlink(diary, dir.path() / "data/levels/a.lvl.lock");
  });
  ASSERT_TRUE(game.started);
  EXPECT_EQ(contents(diary), "dear diary");
  game.tap(platform::key::Escape);
  EXPECT_EQ(contents(diary), "dear diary");
  EXPECT_TRUE(std::filesystem::is_symlink(game.at("data/levels/a.lvl.lock")));
}

// Another program wrote the level since it was opened: the save says so and keeps the edits;
// a second Ctrl+S writes over it. A save after the editor's own save needs no second one.
TEST(EditorSafety, ASaveOverALevelChangedOnDisk_AsksFirst_AndASecondSaveWritesOverIt) {
  EditorGame game("a.lvl", [](const testing::WorkingDir& dir) { dir.write(kLevelA, levelWith({{1, 1}})); });
  ASSERT_TRUE(game.started);
  game.click(10 * 32, 10 * 32);
  const std::string theirs = levelWith({{1, 1}, {2, 2}, {3, 3}});
  std::filesystem::rename(game.dir.write("data/levels/other", theirs), game.at(kLevelA));
  game.ctrlTap(kS);
  EXPECT_EQ(contents(game.at(kLevelA)), theirs) << "written over silently";
  EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
  const std::string status = editor::statusLine(game.state.editor);
  EXPECT_NE(status.find("Nicht gespeichert: a.lvl wurde inzwischen anderswo ge\xE4ndert"), std::string::npos) << status;
  game.click(11 * 32, 10 * 32);
  EXPECT_NE(editor::statusLine(game.state.editor).find("inzwischen"), std::string::npos) << "the reason stays";

  game.ctrlTap(kS);
  EXPECT_EQ(game.state.editor.message, "Gespeichert: a.lvl");
  EXPECT_EQ(objectCount(contents(game.at(kLevelA))), 3u);
  game.click(12 * 32, 10 * 32);
  game.ctrlTap(kS);
  EXPECT_EQ(game.state.editor.message, "Gespeichert: a.lvl");
  EXPECT_EQ(objectCount(contents(game.at(kLevelA))), 4u);
}

// A recovery of a level that changed after its edits were kept: the offer says so with both
// times, and restoring over the newer level asks once more (ZURÜCK goes back to the offer).
TEST(EditorSafety, AStaleRecovery_SaysBothTimes_AndRestoringOverNewerWorkAsksAgain) {
  EditorGame game("a.lvl", [](const testing::WorkingDir& dir) {
    dir.write(kRecoveryA, recoveryFile("Erstes", levelWith({{1, 1}}), editor::RecoveryBase{1, 2}));
    dir.write(kLevelA, levelWith({{5, 5}, {6, 6}}));
    setTime(dir.path() / kRecoveryA, 2027, 1, 3, 10, 15);
    setTime(dir.path() / kLevelA, 2027, 1, 4, 9, 0);
  });
  ASSERT_TRUE(game.started);
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
  std::vector<std::string> lines = editor::recoveryQuestion(game.state.editor.recovery);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Ungespeicherte \xC4nderungen vom 03.01.2027 10:15 gefunden.");
  EXPECT_EQ(lines[1], "Das Level wurde danach ge\xE4ndert (04.01.2027 09:00). Wiederherstellen?");

  game.slowClick(kWideDialogLeft + 100, kButtonRow);  // restore
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog) << "restored over newer work unasked";
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 2u);
  lines = editor::recoveryQuestion(game.state.editor.recovery);
  EXPECT_EQ(lines.front(), "Das Level ist neuer als die \xC4nderungen (04.01.2027 09:00).");
  game.slowClick(kWideDialogLeft + 250 + 50, kButtonRow);  // ZURÜCK
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
  EXPECT_FALSE(game.state.editor.recovery.confirming);
  game.slowClick(kWideDialogLeft + 100, kButtonRow);
  game.slowClick(kWideDialogLeft + 100, kButtonRow);  // restore anyway
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::Editing);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u);
}

// The working folder is the installed data (the launcher without a player's folder): nothing
// is written there, whoever runs the game; the status line and stderr say so, and a recovery
// file found there is not offered. With a player's folder over the installed data, a recovery
// file of the installed data is not offered either.
TEST(EditorSafety, TheInstalledData_IsNeverWritten_AndItsRecoveryNeverOffered) {
  const std::string kept = recoveryFile("Erstes", levelWith({{1, 1}}));
  const std::string level = levelWith({{2, 2}});
  {
    InstalledDataFolder installed;
    installed.folder.write(kRecoveryA, kept);
    EditorGame game("a.lvl", [&](const testing::WorkingDir&) { installed.liesUnderThePlayersFolder(); });
    ASSERT_TRUE(game.started);
    EXPECT_EQ(game.state.editor.stage, editor::EditorStage::Editing) << "offered the installed data's recovery";
  }
  InstalledDataFolder installed;
  ::testing::internal::CaptureStderr();
  EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) {
    dir.write(kRecoveryA, kept);
    dir.write(kLevelA, level);
    installed.isTheWorkingFolder(dir);
  });
  std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(game.started);
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::Editing) << "offered a recovery of the installed data";
  EXPECT_NE(said.find("./data/levels/a.lvl: the installed data is never written: no save, no recovery file, no lock"),
            std::string::npos)
      << said;
  EXPECT_NE(editor::statusLine(game.state.editor).find("Installierte Daten: nichts wird gespeichert"),
            std::string::npos);
  game.click(10 * 32, 10 * 32);
  game.ctrlTap(kS);
  EXPECT_EQ(game.state.editor.message, "Nicht gespeichert: die installierten Daten werden nie ge\xE4ndert");
  EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
  game.aMinuteLater();
  game.tap(platform::key::Escape);
  game.click(452 + 10, 370 + 10);  // discard
  said = game.quitBySignal();
  EXPECT_EQ(contents(game.at(kRecoveryA)), kept);
  EXPECT_EQ(contents(game.at(kLevelA)), level);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(game.at("data/levels"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.lvl", "a.lvl.recovery", "levellist.txt"})) << "a file was made";
}

TEST(EditorSafety, EditsThatCannotBeKeptWhole_AreNotAnnouncedAsKept) {
  // A level a few bytes under the size limit (its header and what follows it, kept as it is),
  // and a tile more.
  std::string big = levelWith({});
  big.resize(static_cast<std::size_t>(game::kMaxLevelFileBytes) - 9, '\0');
  EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) { dir.write(kLevelA, big); });
  ASSERT_TRUE(game.started);
  game.click(10 * 32, 10 * 32);
  const std::string said = game.quitBySignal();
  EXPECT_EQ(said.find("kept in"), std::string::npos) << said;
  EXPECT_NE(said.find("more than the 64 MiB a recovery file takes back"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(game.at(kRecoveryA)));

  // Just under the limit with the tile: kept, and taken back whole.
  big.resize(static_cast<std::size_t>(game::kMaxLevelFileBytes) - 100, '\0');
  EditorGame near("a.lvl", [&](const testing::WorkingDir& dir) { dir.write(kLevelA, big); });
  near.click(10 * 32, 10 * 32);
  EXPECT_NE(near.quitBySignal().find("kept in"), std::string::npos);
  editor::RecoveryContents kept;
  EXPECT_EQ(keptIn(near.at(kRecoveryA), kept), editor::RecoveryDamage::None);
  EditorGame again("a.lvl", [&](const testing::WorkingDir& dir) {
    dir.write(kLevelA, big);
    std::filesystem::copy_file(near.at(kRecoveryA), dir.path() / kRecoveryA);
  });
  EXPECT_EQ(again.state.editor.stage, editor::EditorStage::RecoveryDialog) << again.state.editor.message;
}

// A save clears what earlier killed saves of the level left beside it (the game's own
// temporary names only, plain files only), and nothing else.
TEST(EditorSafety, ASave_ClearsTheLeftoversOfKilledSavesOfItsLevel) {
  testing::WorkingDir outside;
  const std::filesystem::path diary = outside.write("diary", "dear diary");
  const std::vector<std::string> kept{".a.lvl.abc.new",      ".a.lvl.abcdefgh.old", ".a.lvl.ABCDEFGH.new",
                                      ".b.lvl.abcdefgh.new", ".a.lvl.zzzzzzzz.new", "a.lvl.abcdefgh.new"};
  EditorGame game("a.lvl", [&](const testing::WorkingDir& dir) {
    dir.write("data/levels/.a.lvl.abcdefgh.new", std::string(1000, 'x'));
    dir.write("data/levels/.a.lvl.0123wxyz.new", "");
    for (const std::string& name : kept) {
      if (name != ".a.lvl.zzzzzzzz.new") dir.write("data/levels/" + name, "mine");
    }
    std::filesystem::create_symlink(diary, dir.path() / "data/levels/.a.lvl.zzzzzzzz.new");
  });
  ASSERT_TRUE(game.started);
  game.click(10 * 32, 10 * 32);
  game.ctrlTap(kS);
  ASSERT_EQ(game.state.editor.message, "Gespeichert: a.lvl");
  EXPECT_FALSE(std::filesystem::exists(game.at("data/levels/.a.lvl.abcdefgh.new")));
  EXPECT_FALSE(std::filesystem::exists(game.at("data/levels/.a.lvl.0123wxyz.new")));
  for (const std::string& name : kept) {
    EXPECT_TRUE(std::filesystem::symlink_status(game.at("data/levels/" + name)).type() !=
                std::filesystem::file_type::not_found)
        << name;
  }
  EXPECT_EQ(contents(diary), "dear diary");
}

// Only a whole recovery file is offered, never one through a link: each other kind says why
// in the status line and on stderr, and stays as it is.
TEST(EditorSafety, ARecoveryThatCannotBeTakenBackWhole_IsNotOffered_AndSaysWhy) {
  testing::WorkingDir outside;
  const std::filesystem::path passwords = outside.write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
  const std::string whole = recoveryFile("Erstes", levelWith({{1, 1}, {2, 2}}));
  struct Case {
    const char* what;
    std::function<void(const testing::WorkingDir&)> make;
    const char* shown;
    const char* said;
  };
  const Case cases[] = {
      {"garbage", [](const auto& dir) { dir.write(kRecoveryA, "root:x:0:0:root:/root:/bin/bash\n"); },
       "kein gesichertes Level", "neither a recovery file nor a whole level"},
      {"empty", [](const auto& dir) { dir.write(kRecoveryA, ""); }, "leer", "empty"},
      {"cut in the level", [&](const auto& dir) { dir.write(kRecoveryA, whole.substr(0, whole.size() - 3)); },
       "abgeschnitten", "cut short"},
      {"cut in the header", [&](const auto& dir) { dir.write(kRecoveryA, whole.substr(0, 30)); }, "abgeschnitten",
       "cut short"},
      {"a changed byte",
       [&](const auto& dir) {
         std::string changed = whole;
         changed.back() ^= 1;
         dir.write(kRecoveryA, changed);
       },
       "kein gesichertes Level", "neither a recovery file nor a whole level"},
      {"a link to a file elsewhere",
       [&](const auto& dir) { std::filesystem::create_symlink(passwords, dir.path() / kRecoveryA); },
       "ein symbolischer Link", "a symbolic link, not followed"},
      {"a link to another level's recovery",
       [&](const auto& dir) {
         dir.write("data/levels/b.lvl.recovery", whole);
         std::filesystem::create_symlink("b.lvl.recovery", dir.path() / kRecoveryA);
       },
       "ein symbolischer Link", "a symbolic link, not followed"},
      {"a folder", [](const auto& dir) { std::filesystem::create_directories(dir.path() / kRecoveryA); }, "keine Datei",
       "not a plain file"},
  };
  for (const Case& bad : cases) {
    ::testing::internal::CaptureStderr();
    EditorGame game("a.lvl", bad.make);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(game.started);
    EXPECT_EQ(game.state.editor.stage, editor::EditorStage::Editing) << bad.what << " offered";
    EXPECT_EQ(game.state.editor.message,
              std::string("Nicht wiederherstellbar, ./data/levels/a.lvl.recovery ist ") + bad.shown)
        << bad.what;
    EXPECT_EQ(said, std::string("tromml: ./data/levels/a.lvl.recovery: not offered, ") + bad.said + "\n") << bad.what;
    EXPECT_TRUE(std::filesystem::symlink_status(game.at(kRecoveryA)).type() != std::filesystem::file_type::not_found)
        << bad.what << " removed";
  }
  EXPECT_EQ(contents(passwords), "root:x:0:0:root:/root:/bin/bash\n");
}

}  // namespace
}  // namespace tromml
