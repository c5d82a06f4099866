#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_state.h"
#include "game/level_check.h"
#include "game/level_file.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "tools/level_binary.h"
#include "tools/level_map.h"

namespace tromml::tools {

// Readable failure messages.
void PrintTo(const MapObject& o, std::ostream* out) {
  *out << "{kind " << o.kind << ", x " << o.x << ", y " << o.y << ", screen " << o.screen << "}";
}
void PrintTo(const LevelMap& map, std::ostream* out) { *out << "\n" << formatMap(map); }

namespace {

// A map of `screens` empty screens, with the start marked.
LevelMap emptyMap(int screens) {
  LevelMap map;
  map.screens = screens;
  map.rows.assign(kRowsPerScreen, std::string(static_cast<std::size_t>(screens * kColumnsPerScreen), kEmptyCell));
  map.rows[kStartRow][kStartColumn] = kStartCell;
  return map;
}

void put(LevelMap& map, int screen, int column, int row, char cell) {
  map.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(screen * kColumnsPerScreen + column)] = cell;
}

// Ground along a whole column of a screen, but for empty gaps.
void wall(LevelMap& map, int screen, int column, const std::vector<int>& gaps = {}) {
  for (int row = 0; row < kRowsPerScreen; ++row) {
    const bool gap = std::find(gaps.begin(), gaps.end(), row) != gaps.end();
    put(map, screen, column, row, gap ? kEmptyCell : kGroundCell);
  }
}

std::vector<std::string> check(const LevelMap& map) {
  const std::vector<MapObject> objects = mapObjects(map);
  return game::describeProblems(objects, game::checkLevel(objects, map.screens));
}

LevelMap twoScreenSample() {
  LevelMap map = emptyMap(2);
  map.desc = "Zwei Felder\\nmit M\xC3\xBCnzen";
  put(map, 0, 0, 0, kGroundCell);
  put(map, 0, 10, 7, kCoinCell);
  put(map, 1, 31, 23, kGrassCell);
  put(map, 1, 5, 2, kGrassRightCell);
  map.extras = {{kCoin, 100, 40, 1}, {kGround, 0, 0, 0}, {15, -1, 2000, -3}};
  return map;
}

TEST(LevelMapText, FormatAndParseRoundTrip) {
  const LevelMap map = twoScreenSample();
  LevelMap parsed;
  std::string error;
  ASSERT_TRUE(parseMap(formatMap(map), parsed, error)) << error;
  EXPECT_EQ(parsed, map);
}

TEST(LevelMapText, ParsesCommentsCrLfAByteOrderMarkAndNamedKinds) {
  std::string text = "\xEF\xBB\xBF; a comment\r\n\r\ndesc =  Titel \r\n";
  for (int row = 0; row < kRowsPerScreen; ++row) text += std::string(32, row == 0 ? '#' : '.') + "\r\n";
  text += "; objects\r\nobject = coin 1 -2 +3\r\nobject = 99 0 0 0\r\n";
  LevelMap map;
  std::string error;
  ASSERT_TRUE(parseMap(text, map, error)) << error;
  EXPECT_EQ(map.desc, "Titel");
  EXPECT_EQ(map.screens, 1);
  EXPECT_EQ(map.cell(0, 31, 0), kGroundCell);
  EXPECT_EQ(map.extras, (std::vector<MapObject>{{kCoin, 1, -2, 3}, {99, 0, 0, 0}}));
}

TEST(LevelMapText, RefusesWhatIsNotAMap) {
  const std::string row(32, '.');
  std::string grid;
  for (int i = 0; i < kRowsPerScreen; ++i) grid += row + "\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no grid", "desc = x\n"},
      {"23 rows", grid.substr(row.size() + 1)},
      {"a row of 31 columns", grid.substr(0, grid.size() - 2) + "\n"},
      {"a width that is no whole screen",
       [] {
         std::string text;
         for (int i = 0; i < kRowsPerScreen; ++i) text += std::string(33, '.') + "\n";
         return text;
       }()},
      {"an unknown character", "desc = x\n" + std::string("X") + grid.substr(1)},
      {"'@' away from the start", "@" + grid.substr(1)},
      {"an unknown header line", "title = x\n" + grid},
      {"a bad object line", grid + "object = coin 1 2\n"},
      {"an object number out of range", grid + "object = coin 1 2 99999999999\n"},
      {"text after the objects", grid + "hello\n"},
  };
  for (const Case& c : cases) {
    LevelMap map;
    std::string error;
    EXPECT_FALSE(parseMap(c.text, map, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(LevelBinary, MapToLevelToMapGivesTheSameMap) {
  const LevelMap map = twoScreenSample();
  const std::vector<MapObject> objects = mapObjects(map);
  EXPECT_EQ(decodeLevel(encodeLevel(objects)), objects);
  LevelMap back = mapFromObjects(decodeLevel(encodeLevel(objects)));
  back.desc = map.desc;  // the description lives in the level list, not in the level file
  EXPECT_EQ(back, map);
}

TEST(LevelBinary, ObjectsThatDoNotFitTheGridBecomeObjectLines) {
  const std::vector<MapObject> objects = {
      {kCoin, 64, 32, 0},    // on the grid
      {kGround, 64, 32, 0},  // same cell: second object there
      {kGround, 70, 32, 0},  // off the grid
      {kGrass, 0, 768, 0},   // below the last row
      {kCoin, 0, 0, -1},     // before the first screen
      {kCoin, 0, 0, kMaxMapScreens},
      {0, 32, 32, 0},  // a kind without a map character
  };
  const LevelMap map = mapFromObjects(objects);
  EXPECT_EQ(map.screens, 1);
  EXPECT_EQ(map.cell(0, 2, 1), kCoinCell);
  EXPECT_EQ(map.cell(0, kStartColumn, kStartRow), kStartCell);
  EXPECT_EQ(map.extras, std::vector<MapObject>(objects.begin() + 1, objects.end()));
  EXPECT_EQ(mapObjects(map), objects);
}

TEST(LevelBinary, ACompiledMapLoadsIntoTheGameAsTheSameObjects) {
  const LevelMap map = twoScreenSample();
  const std::vector<MapObject> objects = mapObjects(map);
  platform::HeadlessDevice device;
  platform::Platform pf(device);
  GameState state;
  const platform::FileHandle file = pf.openMemoryFile(encodeLevel(objects));
  game::loadLevelFromFile(state.levelData, pf, file);
  pf.closeFile(file);
  std::vector<MapObject> loaded;
  for (const game::LevelObject& object : state.levelData.levelObjects) {
    loaded.push_back({object.kind, object.x, object.y, object.screen});
  }
  EXPECT_EQ(loaded, objects);
  EXPECT_EQ(state.levelData.level.totalCoins, 2);
  EXPECT_TRUE(state.levelData.levelValues.empty());
}

TEST(LevelBinary, DecodingFollowsTheGamesRulesForBadFiles) {
  std::vector<std::uint8_t> bytes = encodeLevel({{kCoin, 32, 64, 0x00020001}});
  bytes[24] = 0xFF;  // objectCount 2^31 - 1 with a single record
  bytes[25] = 0xFF;
  bytes[26] = 0xFF;
  bytes[27] = 0x7F;
  EXPECT_EQ(decodeLevel(bytes), (std::vector<MapObject>{{kCoin, 32, 64, 0x00020001}}));
  bytes.resize(bytes.size() - 2);  // the screen cut short: its missing bytes read as zeros
  EXPECT_EQ(decodeLevel(bytes), (std::vector<MapObject>{{kCoin, 32, 64, 1}}));
  EXPECT_TRUE(decodeLevel({}).empty());
}

TEST(LevelCheck, AWalledInCoinIsRefused) {
  LevelMap map = emptyMap(1);
  put(map, 0, 20, 10, kCoinCell);
  put(map, 0, 5, 5, kCoinCell);
  for (int column = 19; column <= 21; ++column) {
    put(map, 0, column, 9, kGroundCell);
    put(map, 0, column, 11, kGroundCell);
  }
  put(map, 0, 19, 10, kGroundCell);
  EXPECT_EQ(check(map).size(), 0u) << "open to the right: reachable";
  put(map, 0, 21, 10, kGroundCell);
  const std::vector<std::string> problems = check(map);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("x 640, y 320"), std::string::npos) << problems[0];
  EXPECT_FALSE(game::findRoute(mapObjects(map), map.screens).has_value());
}

TEST(LevelCheck, TheStartCellMustBeFree) {
  LevelMap map = emptyMap(1);
  put(map, 0, kStartColumn, kStartRow, kGroundCell);
  EXPECT_EQ(check(map).size(), 1u);
  map.rows[kStartRow][kStartColumn] = kStartCell;
  map.extras = {{kGround, 96 + 31, 224 - 31, 0}};  // off the grid, one pixel over the start
  EXPECT_EQ(check(map).size(), 1u);
}

// The player pages only after it has been tested beyond the edge: going right it jumps
// over column 0 of the next screen, going left it passes column 0 of its own screen.
TEST(LevelCheck, PagingRightJumpsColumnZeroAndPagingLeftPassesIt) {
  // Screen 1 starts with a wall of ground; a walled-in pocket at the right edge of screen 0
  // opens only towards screen 1, at rows 11 to 13.
  LevelMap map = emptyMap(2);
  for (int column = 24; column <= 31; ++column) {
    put(map, 0, column, 10, kGroundCell);
    put(map, 0, column, 14, kGroundCell);
  }
  for (int row = 10; row <= 14; ++row) put(map, 0, 24, row, kGroundCell);
  put(map, 0, 28, 12, kCoinCell);  // in the pocket
  put(map, 1, 5, 3, kCoinCell);    // behind screen 1's wall
  wall(map, 1, 0);
  std::vector<std::string> problems = check(map);
  ASSERT_EQ(problems.size(), 1u) << "screen 1 is reached over its wall, the pocket is not";
  EXPECT_NE(problems[0].find("screen 0"), std::string::npos) << problems[0];

  wall(map, 1, 0, {12});  // a gap in the wall at the pocket's middle row: stepping left passes it
  EXPECT_EQ(check(map), std::vector<std::string>{});
  put(map, 1, 1, 12, kGroundCell);  // ... but only from the cell beyond the gap
  EXPECT_EQ(check(map).size(), 1u);
}

TEST(LevelCheck, ACoinOnColumnZeroIsCollectedOnTheWayLeft) {
  LevelMap map = emptyMap(2);
  put(map, 1, 0, 7, kCoinCell);
  EXPECT_TRUE(check(map).empty());
  // Column 0 of screen 0 leads off the map: not a way the checker takes.
  LevelMap edge = emptyMap(1);
  put(edge, 0, 0, 7, kCoinCell);
  EXPECT_EQ(check(edge).size(), 1u);
}

// Plays a route with the game's own rules in pixels: a step of 32, a test at the new
// position on the current screen, then paging (x > 992 to x 32 on the next screen, x < 32
// to x 992 on the previous one) and a test there. Returns the coins left, or -1 on death.
int playRoute(const std::vector<MapObject>& objects, const std::string& route) {
  std::vector<MapObject> left = objects;
  int x = 96, y = 224, screen = 0;
  const auto touch = [&]() {
    for (auto it = left.begin(); it != left.end(); ++it) {
      const bool overlaps =
          it->screen == screen && it->x < x + 32 && x < it->x + 32 && it->y < y + 32 && y < it->y + 32;
      if (!overlaps) continue;
      if (it->kind == kGround) return false;
      if (it->kind == kCoin) {
        left.erase(it);
        return true;
      }
    }
    return true;
  };
  // The frames the player stands at a place: one coin collected per frame, until none is
  // left there; false when it touches ground.
  const auto settle = [&]() {
    for (;;) {
      const std::size_t before = left.size();
      if (!touch()) return false;
      if (left.size() == before) return true;
    }
  };
  if (!settle()) return -1;
  for (const char step : route) {
    x += step == 'R' ? 32 : step == 'L' ? -32 : 0;
    y += step == 'D' ? 32 : step == 'U' ? -32 : 0;
    if (!settle()) return -1;
    if (x > 992) {
      ++screen;
      x = 32;
    } else if (x < 32) {
      --screen;
      x = 992;
    } else {
      continue;
    }
    if (!settle()) return -1;
  }
  return static_cast<int>(std::count_if(left.begin(), left.end(), [](const MapObject& o) { return o.kind == kCoin; }));
}

TEST(LevelRoute, CollectsEveryCoinWithoutTouchingGround) {
  // Three screens with walls to cross through gaps, and coins on both sides of each edge.
  LevelMap map = emptyMap(3);
  wall(map, 0, 16, {2, 3});
  wall(map, 1, 0, {20});
  wall(map, 1, 20, {12});
  wall(map, 2, 10, {5});
  for (const auto& [screen, column, row] : std::vector<std::tuple<int, int, int>>{
           {0, 10, 20}, {0, 31, 0}, {1, 0, 20}, {1, 1, 1}, {1, 25, 23}, {2, 0, 9}, {2, 31, 23}, {0, 3, 7}}) {
    put(map, screen, column, row, kCoinCell);
  }
  ASSERT_TRUE(check(map).empty());
  const std::optional<std::string> route = game::findRoute(mapObjects(map), map.screens);
  ASSERT_TRUE(route.has_value());
  EXPECT_EQ(route->find_first_not_of("RLUD"), std::string::npos);
  EXPECT_EQ(playRoute(mapObjects(map), *route), 0) << *route;
}

}  // namespace
}  // namespace tromml::tools
