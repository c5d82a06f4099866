// Text level maps for the level compiler (levelc): one character per 32-pixel cell,
// 32 columns to a screen, 24 rows, screens side by side, a description line, and
// optional object lines for whatever does not sit on the grid. docs/level-format.md
// describes the format. Also turns a map into the objects of a level and back.
//
// Used by tools/levelc.cpp and the tool tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_format.h"

namespace tromml::tools {

// The grid; a map holds up to kMaxMapScreens screens, objects on farther screens are
// written as object lines.
using game::kCellSize;
using game::kColumnsPerScreen;
using game::kMaxMapScreens;
using game::kRowsPerScreen;
using game::kStartColumn;
using game::kStartRow;

// Object kinds, as the level file stores them.
using game::kCoin;
using game::kGrass;
using game::kGrassRight;
using game::kGround;

// Map characters: the empty cell and the start; each kind's is in the kind table
// (game::kKnownKinds), which gives every kind on the grid its character and the name its
// object lines and records use.
inline constexpr char kEmptyCell = '.';
inline constexpr char kStartCell = '@';  // an empty cell, allowed at the start cell only
// The map character of a known kind; 0 for any other kind. (Read from the table without a
// pointer, which the sanitizers' build cannot compare in a constant expression.)
constexpr char cellOfKind(std::int32_t kind) {
  for (const game::KnownKind& known : game::kKnownKinds) {
    if (known.kind == kind) return known.cell;
  }
  return 0;
}
inline constexpr char kGroundCell = cellOfKind(kGround);
inline constexpr char kCoinCell = cellOfKind(kCoin);
inline constexpr char kGrassCell = cellOfKind(kGrass);
inline constexpr char kGrassRightCell = cellOfKind(kGrassRight);

// One placed object: what the game reads of a level record.
using MapObject = game::PlacedObject;

struct LevelMap {
  std::string desc;               // the level list's description ("Title\nmore")
  int screens = 1;                // the grid is 32 * screens columns wide
  std::vector<std::string> rows;  // kRowsPerScreen rows of map characters
  std::vector<MapObject> extras;  // object lines, placed after the grid's objects
  bool operator==(const LevelMap&) const = default;

  char cell(int screen, int column, int row) const;
};

// Parses a text map; false with a message naming the line when the text is not a map.
bool parseMap(std::string_view text, LevelMap& map, std::string& error);
// The text of a map; parseMap of it gives the same map back.
std::string formatMap(const LevelMap& map);

// The level's objects in file order: the grid's screen by screen, row by row, column by
// column, then the object lines in their order.
std::vector<MapObject> mapObjects(const LevelMap& map);
// The map showing these objects: each object of a map kind that sits on a free cell of
// the first kMaxMapScreens screens goes on the grid, every other one into an object line.
// The start cell shows '@' when it is empty.
LevelMap mapFromObjects(const std::vector<MapObject>& objects);

// The kind of a map character, 0 for an empty cell; -1 for a character that is not one.
std::int32_t kindOfCell(char cell);

}  // namespace tromml::tools
