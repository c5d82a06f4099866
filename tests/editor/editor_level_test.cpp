#include "editor/editor_level.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/level_test_support.h"
#include "support/ring_of_cells.h"

namespace tromml::editor {
namespace {

using game::kCellSize;

// What stands on the level, as (kind, x, y, screen), in file order.
std::vector<game::PlacedObject> placed(const EditorLevel& level) {
  std::vector<game::PlacedObject> result;
  for (const game::SourcedObject& sourced : level.objects()) {
    const game::LevelObject& o = sourced.object;
    result.push_back({o.kind, o.x, o.y, o.screen});
  }
  return result;
}

game::PlacedObject at(std::int32_t kind, int screen, int column, int row) {
  return {kind, column * kCellSize, row * kCellSize, screen};
}

// A small level file with a stranger's records, written byte by byte: a ground tile on the
// grid, an off-grid coin ("c" ended by LF) and an unknown kind.
std::vector<std::uint8_t> strangersLevel() {
  return game::testing::LevelBytes()
      .header(0, 3)
      .record(1, "ground", std::string_view("\0", 1), 10 * kCellSize, 10 * kCellSize, game::kGround, 0, 0)
      .record(40, "c", "\n", 100, 50, game::kCoin, 7, 0)
      .record(41, "mystery", "\n", 64, 64, 77, 7, 0)
      .bytes();
}

TEST(EditorLevel, PlacePaintEraseUndoRedo_OneObjectPerCell) {
  EditorLevel level;
  level.open({});
  EXPECT_FALSE(level.modified());
  EXPECT_TRUE(level.place({0, 5, 5}, game::kGround));
  EXPECT_FALSE(level.place({0, 5, 5}, game::kGround)) << "the same kind again changes nothing";
  EXPECT_TRUE(level.place({0, 5, 5}, game::kCoin)) << "another kind replaces it";
  EXPECT_EQ(placed(level), std::vector<game::PlacedObject>{at(game::kCoin, 0, 5, 5)});

  // One drag paints three cells and is one step.
  level.beginStroke();
  for (int column = 6; column <= 8; ++column) level.place({1, column, 2}, game::kGrass);
  level.endStroke();
  EXPECT_EQ(level.objects().size(), 4u);
  EXPECT_EQ(level.objectsOnScreen(1).size(), 3u);

  EXPECT_TRUE(level.eraseAt({0, 5, 5}, 5 * kCellSize + 3, 5 * kCellSize + 3));
  EXPECT_FALSE(level.eraseAt({0, 5, 5}, 5 * kCellSize, 5 * kCellSize)) << "nothing left there";
  EXPECT_EQ(level.objects().size(), 3u);

  ASSERT_TRUE(level.undo());  // the erase
  EXPECT_EQ(level.objects().size(), 4u);
  ASSERT_TRUE(level.undo());  // the whole drag
  EXPECT_EQ(placed(level), std::vector<game::PlacedObject>{at(game::kCoin, 0, 5, 5)});
  ASSERT_TRUE(level.undo());  // coin over ground
  EXPECT_EQ(placed(level), std::vector<game::PlacedObject>{at(game::kGround, 0, 5, 5)});
  ASSERT_TRUE(level.undo());
  EXPECT_TRUE(level.objects().empty());
  EXPECT_FALSE(level.modified()) << "undone to the level as opened";
  EXPECT_FALSE(level.undo());

  for (int i = 0; i < 4; ++i) ASSERT_TRUE(level.redo());
  EXPECT_FALSE(level.redo());
  EXPECT_EQ(level.objects().size(), 3u);
  EXPECT_TRUE(level.modified());
  level.undo();
  level.place({2, 0, 0}, game::kGround);  // a new edit ends the redo
  EXPECT_FALSE(level.canRedo());
}

TEST(EditorLevel, StrangersLevel_OffGridShownAndErasable_UnknownKindKept_SameBytesAfterUndo) {
  const std::vector<std::uint8_t> original = strangersLevel();
  EditorLevel level;
  level.open(original);
  ASSERT_EQ(level.objects().size(), 3u);
  EXPECT_EQ(level.fileBytes(), original) << "opened and saved without an edit";
  EXPECT_EQ(level.objectsOnScreen(0).size(), 3u);

  // The pointer over the off-grid coin (x 100..131, y 50..81) in cell (3, 2) erases it;
  // the unknown kind at (64, 64) is under no picture and stays.
  EXPECT_TRUE(level.eraseAt({0, 3, 2}, 101, 70));
  EXPECT_EQ(placed(level), (std::vector<game::PlacedObject>{at(game::kGround, 0, 10, 10), {77, 64, 64, 0}}));
  EXPECT_FALSE(level.eraseAt({0, 2, 2}, 64, 64)) << "kinds the game does not draw are never touched";
  level.place({0, 2, 2}, game::kCoin);
  EXPECT_EQ(level.objects().size(), 3u);
  EXPECT_NE(level.fileBytes(), original);

  level.undo();
  level.undo();
  EXPECT_EQ(level.fileBytes(), original) << "undone to the same bytes";
  EXPECT_FALSE(level.modified());
}

TEST(EditorLevel, SavedMark_AndTheCheckFollowTheEdits) {
  EditorLevel level;
  level.open({});
  EXPECT_TRUE(level.verdict().noCoins);
  level.place({0, 10, 10}, game::kCoin);
  EXPECT_TRUE(level.verdict().winnable());
  level.markSaved();
  EXPECT_FALSE(level.modified());
  // Wall the coin in: one drag of eight ground tiles.
  level.beginStroke();
  for (const testing::GridCell& around : testing::ringOfCells(10, 10)) {
    level.place({0, around.column, around.row}, game::kGround);
  }
  level.endStroke();
  EXPECT_TRUE(level.modified());
  ASSERT_EQ(level.verdict().unreachableCoins.size(), 1u);
  EXPECT_EQ(level.objects()[level.verdict().unreachableCoins[0]].object.kind, game::kCoin);
  level.undo();
  EXPECT_TRUE(level.verdict().winnable());
  EXPECT_FALSE(level.modified()) << "back at the saved level";

  game::LevelData data;
  level.fillLevelData(data);
  EXPECT_EQ(data.level.totalCoins, 1);
  EXPECT_EQ(data.levelObjects.count(), 1u);
}

TEST(EditorLevel, Screens_UsedUpToTheLastWithAnObject) {
  EditorLevel level;
  level.open({});
  EXPECT_EQ(level.usedScreens(), 1);
  level.place({4, 1, 1}, game::kGrass);
  EXPECT_EQ(level.usedScreens(), 5);
  level.place({game::kMaxMapScreens - 1, 1, 1}, game::kGrass);
  EXPECT_EQ(level.usedScreens(), game::kMaxMapScreens);
}

}  // namespace
}  // namespace tromml::editor
