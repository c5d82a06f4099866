/*
 * Builds small levels out of grid cells and checks what checkLevel says about them: whether the
 * start touches ground, which coins cannot be reached, and whether there are any coins at all.
 * Coins are named by their position in the object list, so the order in which a level is put
 * together decides the expected numbers. The same verdicts are then turned into sentences by
 * describeProblems, and a level with a deadly start is also given to findRoute.
 */
#include "game/level_check.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "game/objects_by_screen.h"
#include "support/ring_of_cells.h"

namespace tromml::game {
namespace {

// Objects hold pixel positions, so cells are scaled here: column 20, row 15 becomes x 640, y 480.
PlacedObject cell(std::int32_t kind, int screen, int column, int row) {
  return {kind, column * kCellSize, row * kCellSize, screen};
}

// The screens the level has, as the game and the editor count them.
int screensOf(const std::vector<PlacedObject>& objects) {
  ObjectsByScreen index;
  indexByScreen(index, objects.size(), [&](std::uint32_t position) { return objects[position].screen; });
  return usedScreens(index);
}

// A ring of ground around (column, row) on screen 0: what lies inside cannot be reached.
std::vector<PlacedObject> ringAround(int column, int row) {
  std::vector<PlacedObject> ring;
  for (const testing::GridCell& around : testing::ringOfCells(column, row)) {
    ring.push_back(cell(kGround, 0, around.column, around.row));
  }
  return ring;
}

// unreachable lists positions in objects, in ascending order. Objects of every kind count towards
// a position, not just coins.
struct VerdictCase {
  const char* name;
  std::vector<PlacedObject> objects;
  bool startOnGround;
  std::vector<std::size_t> unreachable;
  bool noCoins;
};

TEST(LevelCheck, VerdictsName_EachUnreachableCoinByItsPosition) {
  // The ring fills positions 0 to 7, so the first object added after it is number 8.
  std::vector<PlacedObject> walled = ringAround(20, 15);
  walled.push_back(cell(kCoin, 0, 5, 5));    // reachable: position 8
  walled.push_back(cell(kCoin, 0, 20, 15));  // inside the ring: position 9
  walled.push_back(cell(kGrass, 0, 6, 6));
  walled.push_back(cell(kCoin, 0, 30, 2));  // reachable: position 11
  // Two rings take positions 0 to 15, which makes the enclosed coins 16 and 17.
  std::vector<PlacedObject> twoWalled = ringAround(20, 15);
  for (const PlacedObject& ground : ringAround(10, 20)) twoWalled.push_back(ground);
  twoWalled.push_back(cell(kCoin, 0, 10, 20));
  twoWalled.push_back(cell(kCoin, 0, 20, 15));

  const VerdictCase cases[] = {
      {"empty level: no coin to collect", {}, false, {}, true},
      {"only ground and grass", {cell(kGround, 0, 0, 0), cell(kGrass, 0, 1, 1)}, false, {}, true},
      {"one reachable coin", {cell(kCoin, 0, 10, 10)}, false, {}, false},
      {"coin on a later screen", {cell(kCoin, 3, 10, 10)}, false, {}, false},
      {"one coin walled in among others", walled, false, {9}, false},
      {"two walled coins, each named", twoWalled, false, {16, 17}, false},
      {"start on ground: no coin counts as reached",
       {cell(kGround, 0, kStartColumn, kStartRow), cell(kCoin, 0, 10, 10)},
       true,
       {1},
       false},
      {"coin left of screen 0 (off the field)", {cell(kCoin, 0, 10, 10), {kCoin, -64, 0, 0}}, false, {1}, false},
      {"coin on a negative screen", {{kCoin, 64, 64, -1}}, false, {0}, false},
  };
  for (const VerdictCase& test : cases) {
    const LevelVerdict verdict = checkLevel(test.objects, screensOf(test.objects));
    EXPECT_EQ(verdict.startOnGround, test.startOnGround) << test.name;
    EXPECT_EQ(verdict.unreachableCoins, test.unreachable) << test.name;
    EXPECT_EQ(verdict.noCoins, test.noCoins) << test.name;
    // Winning needs all three conditions, so an empty level is not winnable even though no coin is
    // out of reach.
    EXPECT_EQ(verdict.winnable(), !test.startOnGround && test.unreachable.empty() && !test.noCoins) << test.name;
  }
}

TEST(LevelCheck, ProblemsInWords_OneLinePerUnreachableCoin_NoneForANoCoinLevel) {
  std::vector<PlacedObject> objects = ringAround(20, 15);
  objects.push_back(cell(kCoin, 0, 20, 15));
  const LevelVerdict verdict = checkLevel(objects, 1);
  const std::vector<std::string> problems = describeProblems(objects, verdict);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "coin at x 640, y 480 on screen 0 (column 20, row 15) cannot be reached from the start");
  // A level without coins is not winnable, yet it yields no sentence; callers must look at noCoins
  // for that.
  EXPECT_TRUE(describeProblems({}, checkLevel({}, 1)).empty());

  // With the start on ground the single sentence is about the start, and the coin gets no line of
  // its own.
  const std::vector<PlacedObject> deadly = {cell(kGround, 0, kStartColumn, kStartRow), cell(kCoin, 0, 9, 9)};
  EXPECT_EQ(
      describeProblems(deadly, checkLevel(deadly, 1)),
      std::vector<std::string>{"the start cell (screen 0, column 3, row 7) touches ground: the player dies at once"});
  EXPECT_FALSE(findRoute(deadly, 1).has_value());
}

}  // namespace
}  // namespace tromml::game
