// Recording and replay of whole games: the first level of the default campaign is played
// on the headless device along the level compiler's route and recorded; its replay on a
// fresh device must end in the same state. A replay of a recording the game no longer
// matches stops early and says so.
#include "app/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "app/game_driver.h"
#include "game/level_flow.h"
#include "game/share_code.h"
#include "game/shared_map.h"
#include "platform/device/headless_device.h"
#include "platform/device/input_recording.h"
#include "support/campaign_route.h"
#include "support/file_contents.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "support/recorded_game.h"
#include "support/shortcuts.h"

namespace tromml::app {
namespace {

using tromml::testing::keyOfRouteLetter;
using tromml::testing::routeOf;

// The default campaign's copy in a working directory of its own, made before the game.
struct CampaignFolder {
  CampaignFolder() {
    std::filesystem::copy(TROMML_RUNTIME_DIR, dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  testing::WorkingDir dir;
};

// The default campaign in that folder, played through a recorder.
struct RecordedGame : CampaignFolder, testing::RecordedGame {
  using testing::RecordedGame::RecordedGame;
};

std::string recordingPath(const char* name) { return ::testing::TempDir() + name; }

using testing::contents;

TEST(Replay, TheFirstLevelPlayedAlongItsRouteReplaysToTheSameEnd) {
  const std::string recording = recordingPath("replay_test_level1.rec");
  const std::string route = routeOf("01_wiese.map");
  ASSERT_FALSE(route.empty());
  std::string recordedEnd;
  {
    RecordedGame game(recording);
    ASSERT_TRUE(game.recorder.ok());
    ASSERT_TRUE(game.driver.start());
    game.tick();
    testing::clickNewGame(game);
    game.tick();
    ASSERT_EQ(game.state.screenState, app::kGameScreen);
    // Keys pressed in the start pause are not taken; steps begin after it. The clock is read
    // from the device itself: a read through the recorder would go into the recording.
    testing::waitOutTheStartPause(game);
    for (std::size_t i = 0; i < route.size() && game.currentMap() == "01_wiese.lvl"; ++i) {
      testing::stepWith(game, keyOfRouteLetter(route[i]));
    }
    ASSERT_EQ(game.currentMap(), "02_bach.lvl") << "the route finishes level 1";
    for (int i = 0; i < 20; ++i) game.tick();  // a few frames into level 2
    recordedEnd = endStateSummary(game.state, game.frames);
    game.recorder.shutdown();
    ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
  }

  testing::WorkingDir dir;
  std::filesystem::copy(TROMML_RUNTIME_DIR, dir.path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  platform::HeadlessDevice fresh(1);  // another clock: only the recording's may count
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runReplay(fresh, recording, out, errors), kReplayPlayed) << errors.str();
  EXPECT_EQ(out.str(), recordedEnd);
  EXPECT_NE(recordedEnd.find("level:        02_bach.lvl"), std::string::npos) << recordedEnd;
  EXPECT_NE(recordedEnd.find("lives:        3"), std::string::npos) << recordedEnd;
  std::remove(recording.c_str());
}

TEST(Replay, ARecordingTheGameNoLongerMatchesStopsEarlyWithTheReason) {
  const std::string recording = recordingPath("replay_test_menu.rec");
  {
    RecordedGame game(recording);
    ASSERT_TRUE(game.driver.start());
    for (int i = 0; i < 5; ++i) game.tick();
    game.recorder.shutdown();
    ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
  }
  testing::WorkingDir dir;  // an empty folder: the menu does without its data
  // Cut the last byte off, so the last record is damaged.
  std::filesystem::resize_file(recording, std::filesystem::file_size(recording) - 1);
  platform::HeadlessDevice fresh;
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runReplay(fresh, recording, out, errors), kReplayFailed);
  EXPECT_NE(out.str().find("screen state: mainscreen"), std::string::npos) << out.str();
  EXPECT_NE(errors.str().find("replay stopped early: record "), std::string::npos) << errors.str();
  std::remove(recording.c_str());
}

// An editing session: the recording says the game started in the editor on rec.lvl, and
// holds the typed title; its replay in a fresh folder saves the same bytes.
TEST(Replay, AnEditingSessionReplaysToTheSameSavedFiles) {
  const std::string recording = recordingPath("replay_test_editor.rec");
  const std::string list = "[general]\r\nlevels=0\r\n";
  std::string savedLevel;
  std::string savedList;
  {
    testing::WorkingDir dir;
    dir.write("data/levels/levellist.txt", list);
    testing::RecordedGame game(recording, platform::RecordedSession{true, "rec.lvl", {}});
    ASSERT_TRUE(game.recorder.ok());
    game.state.editor.document.map = "rec.lvl";
    ASSERT_TRUE(game.driver.start(true));
    game.click(10 * 32 + 5, 10 * 32 + 5);
    game.click(982, 20);  // the title field
    game.device.typeText(" Neu");
    game.tick();
    game.press({platform::key::Enter});
    game.press({platform::key::LeftCtrl, platform::key::S});
    game.press({platform::key::Escape});
    ASSERT_FALSE(game.driver.running());
    ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
    savedLevel = contents(dir.path() / "data/levels/rec.lvl");
    savedList = contents(dir.path() / "data/levels/levellist.txt");
  }
  ASSERT_FALSE(savedLevel.empty());
  ASSERT_NE(savedList.find("desc = rec Neu"), std::string::npos) << savedList;

  testing::WorkingDir dir;
  dir.write("data/levels/levellist.txt", list);
  platform::HeadlessDevice fresh(1);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runReplay(fresh, recording, out, errors), kReplayPlayed) << errors.str();
  EXPECT_EQ(contents(dir.path() / "data/levels/rec.lvl"), savedLevel);
  EXPECT_EQ(contents(dir.path() / "data/levels/levellist.txt"), savedList);

  // A recording whose start the game does not know is not replayed, and says why.
  std::string bytes = contents(recording);
  bytes[10] = 7;
  std::ofstream(recording, std::ios::binary | std::ios::trunc) << bytes;
  std::ostringstream noOut;
  std::ostringstream noErrors;
  EXPECT_EQ(runReplay(fresh, recording, noOut, noErrors), kReplayFailed);
  EXPECT_NE(noErrors.str().find("unknown mode"), std::string::npos) << noErrors.str();
  std::remove(recording.c_str());
}

// The first campaign level as a shared level, and a level's share code.
game::SharedLevel firstLevelShared() {
  CampaignFolder folder;
  platform::HeadlessDevice device;
  platform::Platform platform(device);
  platform.initBaseServices();
  std::string reason;
  const std::optional<game::SharedLevel> level = game::sharedLevelOfMap(platform, "01_wiese.lvl", reason);
  EXPECT_TRUE(level) << reason;
  return level.value_or(game::SharedLevel{});
}

std::string sharedCodeOf(const game::SharedLevel& level) {
  std::string reason;
  return game::encodeShareCode(level, reason).value_or("");
}

// Replays the recording in a fresh copy of the campaign, on a device with nothing in its
// clipboard; what the replay printed, or its errors after a failure.
std::string replayedInAFreshCampaign(const std::string& recording) {
  CampaignFolder folder;
  platform::HeadlessDevice fresh(1);
  std::ostringstream out;
  std::ostringstream errors;
  if (runReplay(fresh, recording, out, errors) != kReplayPlayed) return "failed: " + errors.str();
  return out.str();
}

TEST(Replay, AGameOnASharedLevelReplaysOnThatLevel) {
  const std::string recording = recordingPath("replay_test_shared.rec");
  const game::SharedLevel level = firstLevelShared();
  const std::string code = sharedCodeOf(level);
  ASSERT_FALSE(code.empty());
  std::string recordedEnd;
  {
    RecordedGame game(recording, platform::RecordedSession{false, "", code});
    game.state.sharedLevel = level;
    ASSERT_TRUE(game.driver.start());
    testing::waitOutTheStartPause(game);
    const std::string route = routeOf("01_wiese.map");
    for (std::size_t i = 0; i < 6 && i < route.size(); ++i) testing::stepWith(game, keyOfRouteLetter(route[i]));
    recordedEnd = endStateSummary(game.state, game.frames);
    game.recorder.shutdown();
    ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
  }
  ASSERT_NE(recordedEnd.find("screen state: shared\n"), std::string::npos) << recordedEnd;
  EXPECT_EQ(replayedInAFreshCampaign(recording), recordedEnd);

  // A recording whose shared level is damaged is not replayed, and says why.
  std::string bytes = contents(recording);
  bytes[20] = bytes[20] == 'A' ? 'B' : 'A';  // a letter of the code
  std::ofstream(recording, std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_EQ(
      replayedInAFreshCampaign(recording).rfind("failed: tromml: " + recording + ": the recorded shared level: ", 0),
      0u);
  std::remove(recording.c_str());
}

TEST(Replay, APasteInTheEditorsChooserReplaysToTheSameSavedLevel) {
  const std::string recording = recordingPath("replay_test_paste.rec");
  const std::string code = sharedCodeOf(firstLevelShared());
  const auto ctrlTap = [](testing::RecordedGame& game, int key) {
    testing::ctrlTap(game.device, key, false, [&] { game.tick(); });
  };
  const std::string saved = "data/levels/die_wiese.lvl";
  std::string savedLevel;
  {
    RecordedGame game(recording, platform::RecordedSession{true, "", {}});
    ASSERT_TRUE(game.driver.start(true));
    game.device.setClipboardText(code);
    ctrlTap(game, platform::key::V);
    ASSERT_TRUE(editor::levelOpen(game.state.editor));
    ctrlTap(game, platform::key::S);
    game.recorder.shutdown();
    ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
    savedLevel = contents(game.dir.path() / saved);
  }
  ASSERT_FALSE(savedLevel.empty());
  CampaignFolder folder;
  platform::HeadlessDevice fresh(1);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runReplay(fresh, recording, out, errors), kReplayPlayed) << errors.str();
  EXPECT_EQ(contents(folder.dir.path() / saved), savedLevel);
  std::remove(recording.c_str());
}

// Every file below a folder with its bytes, to see what a replay wrote.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = contents(entry.path());
  }
  return files;
}

// An editing session on the campaign's first level: a tile placed, Ctrl+S, and Escape.
void recordAnEditOfTheFirstLevel(const std::string& recording) {
  RecordedGame game(recording, platform::RecordedSession{true, "01_wiese.lvl", {}});
  game.state.editor.document.map = "01_wiese.lvl";
  ASSERT_TRUE(game.driver.start(true));
  game.device.pushMouseMotion(-5000, -5000);
  game.device.pushMouseMotion(3 * 32 + 5, 12 * 32 + 5);
  game.tick();
  game.device.pushMouseButton(1, true);
  game.tick();
  game.device.pushMouseButton(1, false);
  game.tick();
  for (const std::initializer_list<int> keys : {std::initializer_list<int>{platform::key::LeftCtrl, platform::key::S},
                                                std::initializer_list<int>{platform::key::Escape}}) {
    for (const int code : keys) game.device.setKey(code, true);
    game.tick();
    for (const int code : keys) game.device.setKey(code, false);
    game.tick();
  }
  ASSERT_FALSE(game.driver.running());
  ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
}

// The recording edited the first level; replayed where that level holds other bytes, it
// stops out of step and writes nothing. Without the level's record and as version 3 (a
// recording from before the check), it replays and saves as such recordings always did.
TEST(Replay, AnEditingSessionReplayedOnAnotherLevel_IsOutOfStepAndWritesNothing) {
  const std::string recording = recordingPath("replay_test_other_level.rec");
  recordAnEditOfTheFirstLevel(recording);
  CampaignFolder folder;
  std::filesystem::copy_file(folder.dir.path() / "data/levels/02_bach.lvl",
                             folder.dir.path() / "data/levels/01_wiese.lvl",
                             std::filesystem::copy_options::overwrite_existing);
  const std::map<std::string, std::string> before = filesBelow(folder.dir.path());
  platform::HeadlessDevice fresh(1);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runReplay(fresh, recording, out, errors), kReplayFailed);
  EXPECT_EQ(errors.str().rfind("replay stopped early: out of step at record ", 0), 0u) << errors.str();
  EXPECT_NE(errors.str().find("the editor opened another level than the recording edited"), std::string::npos)
      << errors.str();
  EXPECT_EQ(filesBelow(folder.dir.path()), before) << "nothing saved, no recovery file";

  const std::string bytes = contents(recording);
  platform::InputRecordReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  std::ostringstream older;
  {
    platform::InputRecordWriter writer(older, reader.session());
    for (platform::InputRecord record; reader.next(record);) {
      if (record.kind != platform::InputRecord::Kind::OpenedLevel) writer.write(record);
    }
  }
  ASSERT_TRUE(reader.atEnd()) << reader.error();
  std::string version3 = older.str();
  version3[8] = 3;
  std::ofstream(recording, std::ios::binary | std::ios::trunc) << version3;
  std::ostringstream olderOut;
  std::ostringstream olderErrors;
  EXPECT_EQ(runReplay(fresh, recording, olderOut, olderErrors), kReplayPlayed) << olderErrors.str();
  EXPECT_NE(filesBelow(folder.dir.path()), before) << "a version 3 recording saves as it always did";
  std::remove(recording.c_str());
}

// A game killed while Ctrl+S was held leaves a recording that ends with the keys down; cut
// anywhere in its last frames (about 50 bytes each), its replay never saves: no release is
// made up at its end.
TEST(Replay, ARecordingCutWhileCtrlSIsHeld_NeverReplaysASave) {
  const std::string recording = recordingPath("replay_test_cut.rec");
  const std::string list = "[general]\r\nlevels=0\r\n";
  {
    testing::WorkingDir dir;
    dir.write("data/levels/levellist.txt", list);
    testing::RecordedGame game(recording, platform::RecordedSession{true, "cut.lvl", {}});
    game.state.editor.document.map = "cut.lvl";
    ASSERT_TRUE(game.driver.start(true));
    game.device.pushMouseMotion(10 * 32 + 5, 10 * 32 + 5);
    game.device.pushMouseButton(1, true);
    game.tick();
    game.device.pushMouseButton(1, false);
    game.tick();
    game.device.setKey(platform::key::LeftCtrl, true);
    game.device.setKey(platform::key::S, true);
    for (int i = 0; i < 3; ++i) game.tick();
    ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
    ASSERT_FALSE(std::filesystem::exists(dir.path() / "data/levels/cut.lvl")) << "never saved while recording";
  }
  const std::string whole = contents(recording);
  for (std::size_t length = whole.size() - 200; length <= whole.size(); ++length) {
    std::ofstream(recording, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
    testing::WorkingDir dir;
    dir.write("data/levels/levellist.txt", list);
    platform::HeadlessDevice fresh(1);
    std::ostringstream out;
    std::ostringstream errors;
    runReplay(fresh, recording, out, errors);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data/levels/cut.lvl")) << "cut at " << length;
  }
  std::remove(recording.c_str());
}

}  // namespace
}  // namespace tromml::app
