// The eight cells around a cell of the grid: ground on each of them walls in what lies inside,
// which the tests of a level's reachability use.
#pragma once

#include <array>

namespace tromml::testing {

struct GridCell {
  int column;
  int row;
};

inline std::array<GridCell, 8> ringOfCells(int column, int row) {
  std::array<GridCell, 8> ring{};
  int next = 0;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx != 0 || dy != 0) ring[next++] = {column + dx, row + dy};
    }
  }
  return ring;
}

}  // namespace tromml::testing
