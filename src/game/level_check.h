// The reachability check: can the player collect every coin of a level?
//
// The player stands on whole cells and takes one-cell steps up, down, left or right,
// never stopping but free to turn at every cell; it dies on touching a ground tile.
// Paging is modelled as the game does it: the player's x is tested on its old screen
// first and only then moved to the neighbouring screen, so
//   - a step right from column 31 of screen s stands for one frame at x 1024 on screen s
//     (beyond its last column, touching nothing of the grid), then at column 1 of s + 1;
//     column 0 of s + 1 is jumped over;
//   - a step left from column 1 of screen s stands for one frame on column 0 of s, then
//     on column 31 of s - 1; both cells are touched.
// So column 0 of a screen is only ever passed on the way left, never stood on. The
// checker keeps the player on the map's screens and its 24 rows, although the game also
// lets it walk off the top and bottom and onto empty screens: a route it finds is a real
// route, and a level it passes can be completed.
//
// Touching: a ground tile kills in every cell its 32 x 32 square overlaps; a coin is
// collected in the cell that holds its centre. On the grid both are simply the object's
// own cell.
//
// Used by the level compiler (tools/levelc.cpp: check, route, and compile, which refuses a
// failing map) and by the level editor, whose status line shows the verdict.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/level_format.h"

namespace tromml::game {

struct LevelVerdict {
  bool startOnGround = false;                 // the player dies at once (then no coin counts as reached)
  std::vector<std::size_t> unreachableCoins;  // positions in the objects checked, ascending
  bool noCoins = false;                       // the level is finished the moment it starts
  bool winnable() const { return !startOnGround && unreachableCoins.empty() && !noCoins; }
};

// Checks the objects on the first `screens` screens (1 to kMaxMapScreens).
LevelVerdict checkLevel(std::span<const PlacedObject> objects, int screens);
// The same for `count` objects handed out one by one (in order, each once) by `objectAt`,
// for a caller that keeps its objects in another form and would not copy them all.
LevelVerdict checkLevel(std::size_t count, const std::function<PlacedObject(std::size_t)>& objectAt, int screens);

// The verdict's problems in words, one line each: the start on ground, and every
// unreachable coin with its position. A level without coins has none: the compiler
// accepts it (the game finishes it at once), the editor says so on its own.
std::vector<std::string> describeProblems(std::span<const PlacedObject> objects, const LevelVerdict& verdict);

// A route that collects every coin from the start cell without touching ground: one
// letter per step, R right, L left, U up, D down (a crossing to the next screen is one
// step). Nothing when a coin cannot be reached or the start is on ground.
std::optional<std::string> findRoute(std::span<const PlacedObject> objects, int screens);

}  // namespace tromml::game
