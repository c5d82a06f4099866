// The level editor on the headless device: a new level drawn by clicks, saved and listed,
// undone and redone, played and come back from with every edit, and left with the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "editor/chooser.h"
#include "editor/editor_recovery.h"
#include "editor/editor_view.h"
#include "editor/recovery_format.h"
#include "game/level_file.h"
#include "game/level_source.h"
#include "platform/files.h"
#include "platform/preferences.h"
#include "resources/default_assets.h"
#include "resources/resource_index.h"
#include "support/act_as_nobody.h"
#include "support/file_contents.h"
#include "support/headless_game.h"
#include "support/shortcuts.h"

namespace tromml {
namespace {

constexpr int kCtrl = platform::key::LeftCtrl;
constexpr int kShift = platform::key::LeftShift;
constexpr int kS = platform::key::S;
constexpr int kZ = platform::key::Z;
constexpr int kF5 = platform::key::F5;
constexpr int kDigit2 = platform::key::digit(2);
constexpr int kPageDown = platform::key::PageDown;

using testing::contents;

std::vector<game::PlacedObject> objectsIn(const std::string& bytes) {
  game::LevelSource source;
  std::vector<game::SourcedObject> objects;
  game::readLevelSource(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), source, objects);
  std::vector<game::PlacedObject> placed;
  for (const auto& sourced : objects) {
    placed.push_back({sourced.object.kind, sourced.object.x, sourced.object.y, sourced.object.screen});
  }
  return placed;
}

// The level a recovery file keeps; "" when it keeps none.
std::string levelKeptIn(const std::string& bytes) {
  editor::RecoveryContents kept;
  const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (editor::decodeRecovery(view, kept) != editor::RecoveryDamage::None) return "";
  return std::string(kept.level.begin(), kept.level.end());
}

constexpr const char* kList = "; mine\r\n[general]\r\nlevels=1\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes\r\n";

struct EditorGame : testing::HeadlessGame {
  // The editor on `map` ("" for the chooser), in a folder holding kList, or nothing.
  explicit EditorGame(const std::string& map, bool withList = true,
                      const std::function<void(const testing::WorkingDir&)>& prepare = {}) {
    if (withList) dir.write("data/levels/levellist.txt", kList);
    if (prepare) prepare(dir);
    state.editor.document.map = map;
    started = driver.start(true);
  }
  void pointAt(int x, int y) {
    device.pushMouseMotion(-5000, -5000);
    device.pushMouseMotion(x, y);
    frames(1);
  }
  void click(int x, int y, int button = 1) {
    pointAt(x, y);
    device.pushMouseButton(button, true);
    frames(1);
    device.pushMouseButton(button, false);
    frames(1);
  }
  // A click as a hand makes it: the button stays down for a few frames.
  void slowClick(int x, int y, int downFrames = 3) {
    pointAt(x, y);
    device.pushMouseButton(1, true);
    frames(downFrames);
    device.pushMouseButton(1, false);
    frames(1);
  }
  void ctrlTap(int code, bool shift = false) {
    testing::ctrlTap(device, code, shift, [&] { frames(1); });
  }
  bool started = false;
};

// The editor on b.lvl, which is a link to a file outside the game's folder.
struct EditorOnALink {
  EditorOnALink() { std::filesystem::create_symlink(theirs, game.dir.path() / "data/levels/b.lvl"); }
  testing::WorkingDir outside;
  std::filesystem::path theirs = outside.write("theirs.lvl", "");
  EditorGame game{"b.lvl"};
};

TEST(EditorMode, NewLevel_DrawnByClicks_SavedAndListed_UndoneRedone_PlayedAndBack) {
  EditorGame game("mine.lvl");
  ASSERT_TRUE(game.started);
  EXPECT_EQ(game.state.screenState, app::ScreenState::Editor);
  // A level the list does not name yet, opened empty: not the list's a.lvl.
  EXPECT_FALSE(game.state.editor.document.listed);
  EXPECT_TRUE(game.state.editor.document.level.objects().empty());
  EXPECT_FALSE(std::filesystem::exists(game.dir.path() / "data/levels/mine.lvl")) << "created only when saved";

  game.tap(kDigit2);  // the coin
  game.click(10 * 32 + 5, 10 * 32 + 5);
  EXPECT_EQ(game.state.editor.view.tool, editor::Tool{game::kCoin});
  // The ground from the palette's first button, then a drag over three cells.
  game.click(20, 20);
  EXPECT_EQ(game.state.editor.view.tool, editor::Tool{game::kGround});
  game.pointAt(5 * 32 + 1, 15 * 32 + 1);
  game.device.pushMouseButton(1, true);
  game.frames(1);
  for (int column = 6; column <= 7; ++column) {
    game.device.pushMouseMotion(32, 0);
    game.frames(1);
  }
  game.device.pushMouseButton(1, false);
  game.frames(1);
  ASSERT_EQ(game.state.editor.document.level.objects().size(), 4u);
  EXPECT_TRUE(game.state.editor.document.level.verdict().winnable());

  game.ctrlTap(kS);
  const std::string saved = contents(game.dir.path() / "data/levels/mine.lvl");
  EXPECT_EQ(objectsIn(saved), (std::vector<game::PlacedObject>{{game::kCoin, 320, 320, 0},
                                                               {game::kGround, 160, 480, 0},
                                                               {game::kGround, 192, 480, 0},
                                                               {game::kGround, 224, 480, 0}}));
  EXPECT_EQ(contents(game.dir.path() / "data/levels/levellist.txt"),
            "; mine\r\n[general]\r\nlevels=2\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes\r\n\r\n[2]\r\nmap = mine.lvl\r\ndesc = "
            "mine\r\n");
  EXPECT_FALSE(game.state.editor.document.level.modified());

  game.ctrlTap(kZ);  // the whole drag
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u);
  EXPECT_TRUE(game.state.editor.document.level.modified());
  game.tap(kPageDown);
  EXPECT_EQ(game.state.editor.view.screen, 1);

  game.tap(kF5);
  EXPECT_EQ(game.state.screenState, app::ScreenState::PlayTest);
  EXPECT_EQ(game.state.levelData.level.totalCoins, 1);
  game.device.advance(3000);
  game.frames(3);
  game.tap(platform::key::Escape);
  EXPECT_EQ(game.state.screenState, app::ScreenState::Editor);
  EXPECT_TRUE(game.driver.running());
  EXPECT_EQ(game.state.editor.view.screen, 1) << "back on the same screen";
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u) << "the unsaved edit is kept";
  game.ctrlTap(kZ, true);  // redo, after the play-test
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 4u);
  EXPECT_FALSE(game.state.editor.document.level.modified());
  EXPECT_EQ(contents(game.dir.path() / "data/levels/mine.lvl"), saved);
}

// A 32 x 32 picture bound to the name: a square of the colour in the middle of its key.
void bindPicture(EditorGame& game, const char* name, platform::Colour colour) {
  const platform::SpriteHandle sprite = game.platform.createSprite(32, 32);
  game.platform.startDrawing(sprite);
  game.platform.drawBox(0, 0, 32, 32, platform::kMagenta);
  game.platform.drawBox(8, 8, 16, 16, colour);
  game.platform.stopDrawing();
  game.platform.setTransparentColour(sprite, platform::kMagenta);
  resources::ResourceEntry& entry = game.state.registry.resources.add();
  entry.name = name;
  entry.sprite = sprite;
  resources::rebuildResourceIndex(game.state.registry.resourceIndex, game.state.registry.resources);
}

TEST(EditorMode, TheScreenShowsEveryChange_AndAnEditorLeftAloneDrawsNothingAgain) {
  constexpr int kG = platform::key::G;
  constexpr int kPageUp = platform::key::PageUp;
  constexpr platform::Pixel kCoinPixel = 0xC8A000;
  constexpr platform::Pixel kGridPixel = 0x303030;
  EditorGame game("mine.lvl");
  ASSERT_TRUE(game.started);
  bindPicture(game, resources::asset::kCoin, platform::colourFromRgb(0xC8, 0xA0, 0x00));
  game.tap(kDigit2);
  game.click(10 * 32 + 5, 10 * 32 + 5);
  // The coin's middle, a grid line, and a cell of nothing.
  const auto coin = [&] { return game.device.pixelAt(10 * 32 + 16, 10 * 32 + 16); };
  const auto grid = [&] { return game.device.pixelAt(32, 200); };
  EXPECT_EQ(coin(), kCoinPixel);
  EXPECT_EQ(grid(), kGridPixel);
  EXPECT_EQ(game.device.pixelAt(33, 200), 0u);

  const std::size_t picture = game.state.editor.view.picture.shown;
  const int shownAgain = game.device.framesShownAgain();
  game.frames(5);
  EXPECT_EQ(game.device.framesShownAgain(), shownAgain + 5) << "nothing changed, so nothing is composed";
  EXPECT_EQ(game.state.editor.view.picture.shown, picture) << "nor is the level's screen drawn again";

  const struct Step {
    const char* what;
    std::function<void()> act;
    platform::Pixel coin, grid;
  } steps[] = {
      {"undo", [&] { game.ctrlTap(kZ); }, 0, kGridPixel},
      {"redo", [&] { game.ctrlTap(kZ, true); }, kCoinPixel, kGridPixel},
      {"the next screen", [&] { game.tap(kPageDown); }, 0, kGridPixel},
      {"back", [&] { game.tap(kPageUp); }, kCoinPixel, kGridPixel},
      {"the grid hidden", [&] { game.tap(kG); }, kCoinPixel, 0},
      {"the grid shown", [&] { game.tap(kG); }, kCoinPixel, kGridPixel},
      {"a play-test and back",
       [&] {
         game.tap(kF5);
         game.tap(platform::key::Escape);
       },
       kCoinPixel, kGridPixel},
  };
  for (const Step& step : steps) {
    step.act();
    game.frames(1);  // a key acts after its frame is drawn: the next frame shows it
    EXPECT_EQ(coin(), step.coin) << step.what;
    EXPECT_EQ(grid(), step.grid) << step.what;
  }
}

// Between two frames the loop sleeps 10 ms, and 20 ms more after a frame that changed
// nothing; the frame after an edit draws it before the editor rests again.
TEST(EditorMode, AnEditorLeftAloneRestsLonger_AndAnEditIsDrawnBeforeItRestsAgain) {
  EditorGame game("mine.lvl");
  ASSERT_TRUE(game.started);
  bindPicture(game, resources::asset::kCoin, platform::colourFromRgb(0xC8, 0xA0, 0x00));
  game.tap(kDigit2);
  game.pointAt(10 * 32 + 5, 10 * 32 + 5);
  game.frames(3);
  const auto sleptInAFrame = [&] {
    const std::uint64_t before = game.device.totalSleptMs();
    game.frames(1);
    return game.device.totalSleptMs() - before;
  };
  EXPECT_EQ(sleptInAFrame(), 30u) << "left alone";
  game.device.pushMouseButton(1, true);
  EXPECT_EQ(sleptInAFrame(), 10u) << "the button went down: the coin is placed after the drawing";
  EXPECT_EQ(sleptInAFrame(), 10u) << "the coin is drawn";
  EXPECT_EQ(game.device.pixelAt(10 * 32 + 16, 10 * 32 + 16), 0xC8A000u);
  EXPECT_EQ(sleptInAFrame(), 30u) << "nothing new";
}

// As a quick Ctrl+Z reaches the game: both keys down in one frame, and up in the next or,
// as the real window can have it, Ctrl up one frame before the key.
TEST(EditorMode, AShortcutTypedWithinOneFrame_CountsWithEveryModifierHeldWhileItsKeyWasDown) {
  EditorGame game("mine.lvl");
  ASSERT_TRUE(game.started);
  const auto chord = [&](std::initializer_list<int> codes, bool modifiersLeaveFirst = false) {
    for (const int code : codes) game.device.setKey(code, true);
    game.frames(1);
    if (modifiersLeaveFirst) {
      for (const int modifier : {kCtrl, kShift}) game.device.setKey(modifier, false);
      game.frames(1);
    }
    for (const int code : codes) game.device.setKey(code, false);
    game.frames(2);
  };
  game.click(10 * 32 + 5, 10 * 32 + 5);
  ASSERT_EQ(game.state.editor.document.level.objects().size(), 1u);
  chord({kCtrl, kZ});
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 0u) << "undone";
  chord({kCtrl, kShift, kZ});
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u) << "redone";
  chord({kCtrl, kZ}, true);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 0u) << "undone, Ctrl up first";
  chord({kCtrl, kShift, kZ}, true);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u) << "redone, Ctrl and Shift up first";
  chord({kCtrl, kDigit2}, true);
  EXPECT_EQ(game.state.editor.view.tool, editor::Tool{game::kGround}) << "Ctrl+2 chooses no tool";
  chord({kDigit2});
  EXPECT_EQ(game.state.editor.view.tool, editor::Tool{game::kCoin}) << "a Ctrl of before is forgotten";
  chord({kCtrl, kS}, true);
  EXPECT_TRUE(std::filesystem::exists(game.dir.path() / "data/levels/mine.lvl"));
  EXPECT_FALSE(game.state.editor.document.level.modified());
}

TEST(EditorMode, LeavingWithUnsavedEdits_AsksToSaveDiscardOrStay) {
  EditorGame game("a.lvl");
  ASSERT_TRUE(game.started);
  EXPECT_EQ(game.state.editor.document.title, "Erstes");
  game.click(10 * 32, 10 * 32);
  ASSERT_TRUE(game.state.editor.document.level.modified());

  game.tap(platform::key::Escape);
  EXPECT_TRUE(game.driver.running());
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  game.click(582 + 10, 370 + 10);  // stay
  EXPECT_NE(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  EXPECT_TRUE(game.driver.running());
  game.click(1005, 15);  // the title bar's close button asks too
  EXPECT_TRUE(game.driver.running());
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  game.click(582 + 10, 370 + 10);
  EXPECT_NE(game.state.editor.stage, editor::EditorStage::LeaveDialog);

  game.tap(platform::key::Escape);
  game.click(452 + 10, 370 + 10);  // discard
  EXPECT_FALSE(game.driver.running());
  EXPECT_FALSE(std::filesystem::exists(game.dir.path() / "data/levels/a.lvl"));
}

// The leave dialog's buttons lie over the level, and a hand holds a button down for a few
// frames: the frames after the dialog went must not take the held button for a drag.
TEST(EditorMode, AClickThatAnswersTheLeaveDialog_PaintsNothing_AndAFailedSavesReasonStays) {
  EditorOnALink linked;
  EditorGame& game = linked.game;
  ASSERT_TRUE(game.started);
  game.click(10 * 32, 10 * 32);
  ASSERT_EQ(game.state.editor.document.level.objects().size(), 1u);

  game.tap(platform::key::Escape);
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  game.slowClick(582 + 10, 370 + 10);  // stay
  EXPECT_NE(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u) << "BLEIBEN placed a tile under itself";

  game.tap(platform::key::Escape);
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::LeaveDialog);
  game.slowClick(322 + 10, 370 + 10);  // save, which the link refuses
  EXPECT_TRUE(game.driver.running());
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u) << "SPEICHERN placed a tile under itself";
  EXPECT_NE(game.state.editor.message.find("symbolic link"), std::string::npos) << game.state.editor.message;
  EXPECT_NE(editor::statusLine(game.state.editor).find("symbolic link"), std::string::npos);

  game.slowClick(12 * 32 + 5, 12 * 32 + 5);  // a click on the level itself still paints
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 2u);
}

// A click on a level's name in the chooser opens it and nothing else, however long the
// button stays down; the next click paints.
TEST(EditorMode, AClickThatOpensALevelInTheChooser_PaintsNothingIntoIt) {
  EditorGame game("");
  ASSERT_TRUE(game.started);
  ASSERT_FALSE(editor::levelOpen(game.state.editor));
  game.slowClick(312 + 200, 80 + 15);  // "Erstes", the first level of the list
  ASSERT_TRUE(editor::levelOpen(game.state.editor));
  EXPECT_EQ(game.state.editor.document.map, "a.lvl");
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 0u);
  EXPECT_FALSE(editor::hasUnsavedEdits(game.state.editor));
  game.slowClick(312 + 200, 80 + 15);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u);
}

// The installed game's data lies under the player's folder, which starts empty.
struct InstalledData {
  InstalledData() { platform::setInstalledDataFolder(folder.path().string()); }
  ~InstalledData() { platform::setInstalledDataFolder(""); }
  testing::WorkingDir folder;
};

TEST(EditorMode, ALevelOnlyTheInstalledDataHas_IsSavedIntoANewPlayersFolder_AndTheInstalledOneIsNotTouched) {
  InstalledData installed;
  const std::filesystem::path installedList = installed.folder.write("data/levels/levellist.txt", kList);
  const std::filesystem::path installedLevel = installed.folder.write("data/levels/a.lvl", "");
  EditorGame game("a.lvl", false);
  ASSERT_TRUE(game.started);
  EXPECT_EQ(game.state.editor.document.title, "Erstes") << "read from the installed list";
  game.click(10 * 32, 10 * 32);
  game.ctrlTap(kS);
  EXPECT_EQ(game.state.editor.message, "Gespeichert: a.lvl");
  EXPECT_FALSE(editor::hasUnsavedEdits(game.state.editor));
  EXPECT_EQ(objectsIn(contents(game.dir.path() / "data/levels/a.lvl")).size(), 1u);
  EXPECT_EQ(contents(installedLevel), "");
  EXPECT_EQ(contents(installedList), kList);

  // A new level goes into the player's list, made from the installed one.
  EditorGame other("b.lvl", false);
  std::filesystem::remove_all(other.dir.path() / "data");
  ASSERT_TRUE(other.started);
  std::filesystem::create_directory(other.dir.path() / "elsewhere");
  std::filesystem::create_directory_symlink(other.dir.path() / "elsewhere", other.dir.path() / "data");
  other.click(10 * 32, 10 * 32);
  other.ctrlTap(kS);
  EXPECT_NE(other.state.editor.message.find("symbolic link"), std::string::npos) << other.state.editor.message;
  EXPECT_TRUE(std::filesystem::is_empty(other.dir.path() / "elsewhere"));
  std::filesystem::remove(other.dir.path() / "data");
  other.ctrlTap(kS);
  EXPECT_EQ(other.state.editor.message, "Gespeichert: b.lvl");
  EXPECT_EQ(
      contents(other.dir.path() / "data/levels/levellist.txt"),
      "; mine\r\n[general]\r\nlevels=2\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes\r\n\r\n[2]\r\nmap = b.lvl\r\ndesc = b\r\n");
  EXPECT_EQ(contents(installedList), kList);
  EXPECT_FALSE(std::filesystem::exists(installed.folder.path() / "data/levels/b.lvl"));
}

// The level written and the list refused: the level is not in the game yet, so the edits
// still count as unsaved until a save writes the list too.
TEST(EditorMode, AHalfSave_KeepsTheEditsUnsaved_AndSaysWhatIsMissing) {
  testing::WorkingDir outside;
  const std::filesystem::path theirs = outside.write("levellist.txt", kList);
  EditorGame game("new.lvl");
  ASSERT_TRUE(game.started);
  const std::filesystem::path list = game.dir.path() / "data/levels/levellist.txt";
  std::filesystem::remove(list);
  std::filesystem::create_symlink(theirs, list);
  game.click(10 * 32, 10 * 32);
  game.ctrlTap(kS);
  EXPECT_EQ(objectsIn(contents(game.dir.path() / "data/levels/new.lvl")).size(), 1u) << "the level is written";
  EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
  const std::string status = editor::statusLine(game.state.editor);
  EXPECT_NE(status.find("ge\xE4ndert"), std::string::npos) << status;
  EXPECT_NE(status.find("not in the level list"), std::string::npos) << status;
  EXPECT_NE(status.find("symbolic link"), std::string::npos) << status;
  game.click(11 * 32, 10 * 32);
  EXPECT_NE(editor::statusLine(game.state.editor).find("not in the level list"), std::string::npos)
      << "the reason stays after the next edit";
  game.ctrlTap(kZ);
  game.tap(platform::key::Escape);
  EXPECT_EQ(game.state.editor.stage, editor::EditorStage::LeaveDialog)
      << "left without asking, the level never reaches the list";
  game.click(582 + 10, 370 + 10);  // stay

  std::filesystem::remove(list);
  game.dir.write("data/levels/levellist.txt", kList);
  game.ctrlTap(kS);
  EXPECT_FALSE(editor::hasUnsavedEdits(game.state.editor));
  EXPECT_NE(contents(list).find("map = new.lvl"), std::string::npos);
  EXPECT_EQ(contents(theirs), kList);
}

TEST(EditorMode, AReadOnlyLevel_IsNotSaved_AndTheEditsStay) {
  EditorGame game("a.lvl");
  const std::filesystem::path level = game.dir.write("data/levels/a.lvl", "");
  std::filesystem::permissions(level, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  ASSERT_TRUE(game.started);
  game.click(10 * 32, 10 * 32);
  game.ctrlTap(kS);
  EXPECT_NE(game.state.editor.message.find("read-only"), std::string::npos) << game.state.editor.message;
  EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
  EXPECT_EQ(contents(level), "");
}

// A quit signal ends the editor at once: its unsaved edits go to a recovery file beside the
// level (as they do every minute while there are any), which the next opening offers.
TEST(EditorMode, AnEditorToldToQuit_KeepsItsEditsBesideTheLevel_AndTheNextOpeningOffersThem) {
  const std::string recovery = "data/levels/a.lvl.recovery";
  std::string kept;
  {
    EditorGame game("a.lvl");
    ASSERT_TRUE(game.started);
    game.click(10 * 32, 10 * 32);
    game.device.advance(editor::kRecoveryIntervalMs - 1000);
    game.frames(1);
    EXPECT_FALSE(std::filesystem::exists(game.dir.path() / recovery)) << "not before a minute";
    game.device.advance(1000);
    game.frames(1);
    EXPECT_EQ(objectsIn(levelKeptIn(contents(game.dir.path() / recovery))).size(), 1u) << "a minute of unsaved edits";
    game.click(11 * 32, 10 * 32);
    ::testing::internal::CaptureStderr();
    game.driver.quit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("a.lvl.recovery"), std::string::npos) << said;
    kept = contents(game.dir.path() / recovery);
    EXPECT_EQ(objectsIn(levelKeptIn(kept)).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(game.dir.path() / "data/levels/a.lvl")) << "the level is not written";
  }
  testing::WorkingDir outside;
  const std::filesystem::path theirs = outside.write("theirs", "");
  EditorGame game("a.lvl", true, [&](const testing::WorkingDir& dir) { dir.write(recovery, kept); });
  ASSERT_TRUE(game.started);
  ASSERT_EQ(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
  game.slowClick(272 + 100, 370 + 15);  // restore
  EXPECT_NE(game.state.editor.stage, editor::EditorStage::RecoveryDialog);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 2u) << "nothing painted by the click";
  EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
  game.ctrlTap(kS);
  EXPECT_EQ(contents(game.dir.path() / "data/levels/a.lvl"), levelKeptIn(kept));
  EXPECT_FALSE(std::filesystem::exists(game.dir.path() / recovery)) << "saved, so no longer needed";

  // Never through a link in its place.
  std::filesystem::create_symlink(theirs, game.dir.path() / recovery);
  game.click(12 * 32, 10 * 32);
  ::testing::internal::CaptureStderr();
  game.driver.quit();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("symbolic link"), std::string::npos) << said;
  EXPECT_EQ(contents(theirs), "");
}

// The pointer can cross several cells between two frames; the cells on the way are edited.
TEST(EditorMode, AQuickDrag_EditsEveryCellOnTheLineBetweenTwoFrames) {
  EditorGame game("mine.lvl");
  ASSERT_TRUE(game.started);
  game.pointAt(5 * 32 + 16, 15 * 32 + 16);
  game.device.pushMouseButton(1, true);
  game.frames(1);
  game.device.pushMouseMotion(6 * 32, 0);  // six cells right in one frame
  game.frames(1);
  game.device.pushMouseMotion(0, -4 * 32);  // then four up
  game.frames(1);
  game.device.pushMouseButton(1, false);
  game.frames(1);
  std::vector<game::PlacedObject> expected;
  for (int column = 5; column <= 11; ++column) expected.push_back({game::kGround, column * 32, 15 * 32, 0});
  for (int row = 14; row >= 11; --row) expected.push_back({game::kGround, 11 * 32, row * 32, 0});
  game.ctrlTap(kS);
  EXPECT_EQ(objectsIn(contents(game.dir.path() / "data/levels/mine.lvl")), expected);

  game.ctrlTap(kZ);
  EXPECT_TRUE(game.state.editor.document.level.objects().empty()) << "one drag, one step";
  // The right button erases along its line as well.
  game.ctrlTap(kZ, true);
  game.pointAt(4 * 32 + 16, 15 * 32 + 16);
  game.device.pushMouseButton(platform::mouse_button::Right, true);
  game.frames(1);
  game.device.pushMouseMotion(8 * 32, 0);
  game.frames(1);
  game.device.pushMouseButton(platform::mouse_button::Right, false);
  game.frames(1);
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 4u) << "the column up is left";
}

// Permissions count only for a plain user, so root acts as nobody here.
TEST(EditorMode, AnUnreadableLevelFolder_IsSaidOnStderrAndInTheChooser) {
  const testing::ActAsNobody nobody;
  ASSERT_TRUE(nobody.ok());
  ::testing::internal::CaptureStderr();
  EditorGame game("", true, [](const testing::WorkingDir& dir) {
    std::filesystem::permissions(dir.path() / "data/levels", std::filesystem::perms::none);
  });
  const std::string said = ::testing::internal::GetCapturedStderr();
  const bool started = game.started;
  std::filesystem::permissions(game.dir.path() / "data/levels", std::filesystem::perms::owner_all);
  ASSERT_TRUE(started);
  EXPECT_TRUE(game.state.editor.choices.empty());
  EXPECT_NE(said.find("./data/levels/: cannot be read (Permission denied)"), std::string::npos) << said;
  std::string shown;
  for (const gui::Widget& widget : game.state.toolkit.widgets) {
    if (widget.id == editor::kChooserProblemId) shown = widget.text;
  }
  EXPECT_NE(shown.find("cannot be read"), std::string::npos) << "the chooser says it: " << shown;
}

// The game's readers stop at their limits (a level of 64 MiB, a level list of 16 MiB): a
// save that would pass one is refused before anything is written.
TEST(EditorMode, ASaveTheGameCouldNotReadBack_IsRefusedBeforeAnythingIsWritten) {
  {
    // A level of a header and bytes after it (kept as they are) 10 bytes under the limit:
    // one new record passes it.
    std::string level(32, '\0');
    level.resize(static_cast<std::size_t>(game::kMaxLevelFileBytes) - 10, 'x');
    EditorGame game("a.lvl", true, [&](const testing::WorkingDir& dir) { dir.write("data/levels/a.lvl", level); });
    ASSERT_TRUE(game.started);
    ASSERT_FALSE(game.state.editor.document.refused);
    game.click(10 * 32, 10 * 32);
    game.ctrlTap(kS);
    EXPECT_NE(game.state.editor.message.find("64 MiB"), std::string::npos) << game.state.editor.message;
    EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
    EXPECT_EQ(std::filesystem::file_size(game.dir.path() / "data/levels/a.lvl"), level.size());
  }
  {
    const std::string list = std::string(kList) + "; " +
                             std::string(platform::kMaxPreferenceFileBytes - std::string(kList).size() - 10, 'x');
    EditorGame game("new.lvl", true,
                    [&](const testing::WorkingDir& dir) { dir.write("data/levels/levellist.txt", list); });
    ASSERT_TRUE(game.started);
    game.click(10 * 32, 10 * 32);
    game.ctrlTap(kS);
    EXPECT_NE(game.state.editor.message.find("16 MiB"), std::string::npos) << game.state.editor.message;
    EXPECT_FALSE(std::filesystem::exists(game.dir.path() / "data/levels/new.lvl")) << "nothing is written";
    EXPECT_EQ(std::filesystem::file_size(game.dir.path() / "data/levels/levellist.txt"), list.size());
    EXPECT_TRUE(editor::hasUnsavedEdits(game.state.editor));
  }
}

TEST(EditorMode, ALinkInTheFolder_IsNotSavedThrough_AndTheEditsStay) {
  EditorOnALink linked;
  EditorGame& game = linked.game;
  ASSERT_TRUE(game.started);
  game.click(10 * 32, 10 * 32);
  game.ctrlTap(kS);
  EXPECT_NE(game.state.editor.message.find("not saved"), std::string::npos) << game.state.editor.message;
  EXPECT_NE(game.state.editor.message.find("symbolic link"), std::string::npos) << game.state.editor.message;
  EXPECT_TRUE(game.state.editor.document.level.modified());
  EXPECT_EQ(game.state.editor.document.level.objects().size(), 1u);
  EXPECT_EQ(contents(linked.theirs), "");
  EXPECT_TRUE(std::filesystem::is_symlink(game.dir.path() / "data/levels/b.lvl"));
}

TEST(EditorMode, TheTitleIsTypedInItsField_AndSavedIntoTheLevelList) {
  EditorGame game("a.lvl");
  ASSERT_TRUE(game.started);
  const editor::EditorState& editor = game.state.editor;
  ASSERT_EQ(editor.titleField.text, "Erstes");

  game.click(652 + 330, 20);  // the field, right of its text
  ASSERT_TRUE(editor.titleField.focused);
  // While the field has the keyboard, the editor's keys are letters of the title.
  game.device.typeText(" 2 H\xC3\xB6hle");
  game.tap(kDigit2);
  game.device.typeText("\xE2\x9C\x93");  // a tick mark the code page lacks
  game.frames(1);
  EXPECT_EQ(editor.view.tool, editor::Tool{game::kGround}) << "the 2 went into the title";
  EXPECT_NE(editor.message.find("abgelehnt"), std::string::npos) << editor.message;
  game.device.typeText("\\");  // would end the title in the level list
  game.frames(1);
  EXPECT_EQ(editor.titleField.text, "Erstes 2 H\xF6hle");
  EXPECT_FALSE(editor.document.titleChanged) << "not before the field is left";

  game.tap(28);  // Enter
  EXPECT_FALSE(editor.titleField.focused);
  EXPECT_TRUE(editor.document.titleChanged);
  EXPECT_EQ(editor.document.title, "Erstes 2 H\xF6hle");
  EXPECT_FALSE(editor.document.level.modified());

  game.tap(platform::key::Escape);
  EXPECT_EQ(editor.stage, editor::EditorStage::LeaveDialog) << "a new title is an unsaved edit";
  game.click(582 + 10, 370 + 10);  // stay

  game.ctrlTap(kS);
  EXPECT_FALSE(editor.document.titleChanged);
  EXPECT_EQ(contents(game.dir.path() / "data/levels/levellist.txt"),
            "; mine\r\n[general]\r\nlevels=1\r\n[1]\r\nmap=a.lvl\r\ndesc=Erstes 2 H\xF6hle\r\n");

  // A title longer than the field takes: the characters past the limit are refused.
  game.click(652 + 330, 20);
  game.device.typeText(std::string(editor::kMaxTitleLength, 'x'));
  game.frames(1);
  EXPECT_EQ(editor.titleField.text.size(), editor::kMaxTitleLength);
  EXPECT_NE(editor.message.find("abgelehnt"), std::string::npos) << editor.message;
  game.tap(platform::key::Escape);
  EXPECT_FALSE(editor.titleField.focused);
  EXPECT_TRUE(game.driver.running()) << "Escape left the field, not the editor";
  EXPECT_NE(editor.stage, editor::EditorStage::LeaveDialog);
  EXPECT_FALSE(editor.document.titleChanged);
}

}  // namespace
}  // namespace tromml
