#include "game/level_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>

namespace tromml::game {

namespace {

// Cells of one screen row: the grid's columns 0..31 and column 32, the position x 1024
// that a step right passes on its way to the next screen.
constexpr int kCellColumns = kColumnsPerScreen + 1;
constexpr int kNoCell = -1;

std::int64_t floorDiv(std::int64_t value, std::int64_t by) {
  const std::int64_t quotient = value / by;
  return (value % by != 0 && value < 0) ? quotient - 1 : quotient;
}

struct Step {
  char letter = 0;
  int target = kNoCell;  // the cell the player stands on after the step
  int passed = kNoCell;  // the cell touched on the way (paging), or none
};

// What every cell of the map's screens holds for the player: death, and which coins.
class Field {
 public:
  Field(std::size_t count, const std::function<PlacedObject(std::size_t)>& objectAt, int screens)
      : screens_(std::clamp(screens, 1, kMaxMapScreens)),
        deadly_(static_cast<std::size_t>(screens_ * kCellColumns * kRowsPerScreen), false) {
    for (std::size_t position = 0; position < count; ++position) {
      const PlacedObject object = objectAt(position);
      if (isSolid(object.kind)) markSolid(object);
      if (isCoin(object.kind)) coinCells_.push_back(centreCell(object));
    }
  }
  Field(std::span<const PlacedObject> objects, int screens)
      : Field(
            objects.size(), [&](std::size_t position) { return objects[position]; }, screens) {}

  int cellCount() const { return static_cast<int>(deadly_.size()); }
  int start() const { return cellId(0, kStartColumn, kStartRow); }
  bool deadly(int cell) const { return deadly_[static_cast<std::size_t>(cell)]; }
  const std::vector<int>& coinCells() const { return coinCells_; }

  // The steps the player can take from a cell it stands on without touching ground.
  std::vector<Step> steps(int cell) const {
    const int row = cell % kRowsPerScreen;
    const int column = (cell / kRowsPerScreen) % kCellColumns;
    const int screen = cell / kRowsPerScreen / kCellColumns;
    std::vector<Step> found;
    const auto offer = [&](char letter, int target, int passed) {
      if (target == kNoCell || deadly(target) || (passed != kNoCell && deadly(passed))) return;
      found.push_back({letter, target, passed});
    };
    if (row > 0) offer('U', cellId(screen, column, row - 1), kNoCell);
    if (row + 1 < kRowsPerScreen) offer('D', cellId(screen, column, row + 1), kNoCell);
    if (column < kColumnsPerScreen - 1) {
      offer('R', cellId(screen, column + 1, row), kNoCell);
    } else if (screen + 1 < screens_) {
      offer('R', cellId(screen + 1, 1, row), cellId(screen, kColumnsPerScreen, row));
    }
    if (column > 1) {
      offer('L', cellId(screen, column - 1, row), kNoCell);
    } else if (screen > 0) {
      offer('L', cellId(screen - 1, kColumnsPerScreen - 1, row), cellId(screen, 0, row));
    }
    return found;
  }

  static std::string describe(const PlacedObject& coin) {
    return "coin at x " + std::to_string(coin.x) + ", y " + std::to_string(coin.y) + " on screen " +
           std::to_string(coin.screen) + " (column " + std::to_string(floorDiv(coin.x, kCellSize)) + ", row " +
           std::to_string(floorDiv(coin.y, kCellSize)) + ")";
  }

 private:
  static int cellId(int screen, int column, int row) { return (screen * kCellColumns + column) * kRowsPerScreen + row; }

  void markSolid(const PlacedObject& solid) {
    if (solid.screen < 0 || solid.screen >= screens_) return;
    const std::int64_t firstColumn = std::max<std::int64_t>(floorDiv(solid.x, kCellSize), 0);
    const std::int64_t lastColumn =
        std::min<std::int64_t>(floorDiv(std::int64_t{solid.x} + kCellSize - 1, kCellSize), kCellColumns - 1);
    const std::int64_t firstRow = std::max<std::int64_t>(floorDiv(solid.y, kCellSize), 0);
    const std::int64_t lastRow =
        std::min<std::int64_t>(floorDiv(std::int64_t{solid.y} + kCellSize - 1, kCellSize), kRowsPerScreen - 1);
    for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
      for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        deadly_[static_cast<std::size_t>(cellId(solid.screen, static_cast<int>(column), static_cast<int>(row)))] = true;
      }
    }
  }

  int centreCell(const PlacedObject& coin) const {
    const std::int64_t column = floorDiv(std::int64_t{coin.x} + kCellSize / 2, kCellSize);
    const std::int64_t row = floorDiv(std::int64_t{coin.y} + kCellSize / 2, kCellSize);
    if (coin.screen < 0 || coin.screen >= screens_ || column < 0 || column >= kCellColumns || row < 0 ||
        row >= kRowsPerScreen) {
      return kNoCell;
    }
    return cellId(coin.screen, static_cast<int>(column), static_cast<int>(row));
  }

  int screens_;
  std::vector<bool> deadly_;
  std::vector<int> coinCells_;  // per coin in object order; kNoCell off the checked field
};

// Breadth-first search over the cells the player can stand on, from one cell. When
// `wanted` is given, the search stops at the first step that touches a wanted cell and
// `leg` holds the letters of that shortest way there.
struct Search {
  std::vector<int> cameFrom;  // the cell stood on before; kNoCell when not reached
  std::vector<char> letter;   // the step that first reached the cell
  std::vector<bool> touched;  // stood on or passed
  std::optional<std::string> leg;

  Search(const Field& field, int from, const std::vector<bool>* wanted)
      : cameFrom(static_cast<std::size_t>(field.cellCount()), kNoCell),
        letter(static_cast<std::size_t>(field.cellCount()), 0),
        touched(static_cast<std::size_t>(field.cellCount()), false) {
    std::deque<int> queue{from};
    touched[static_cast<std::size_t>(from)] = true;
    cameFrom[static_cast<std::size_t>(from)] = from;
    while (!queue.empty()) {
      const int cell = queue.front();
      queue.pop_front();
      for (const Step& step : field.steps(cell)) {
        if (wanted != nullptr && ((*wanted)[static_cast<std::size_t>(step.target)] ||
                                  (step.passed != kNoCell && (*wanted)[static_cast<std::size_t>(step.passed)]))) {
          leg = pathTo(cell) + step.letter;
          return;
        }
        if (step.passed != kNoCell) touched[static_cast<std::size_t>(step.passed)] = true;
        if (cameFrom[static_cast<std::size_t>(step.target)] != kNoCell) continue;
        cameFrom[static_cast<std::size_t>(step.target)] = cell;
        letter[static_cast<std::size_t>(step.target)] = step.letter;
        touched[static_cast<std::size_t>(step.target)] = true;
        queue.push_back(step.target);
      }
    }
  }

  // The letters from the search's start to a reached cell.
  std::string pathTo(int cell) const {
    std::string path;
    while (cameFrom[static_cast<std::size_t>(cell)] != cell) {
      path += letter[static_cast<std::size_t>(cell)];
      cell = cameFrom[static_cast<std::size_t>(cell)];
    }
    std::reverse(path.begin(), path.end());
    return path;
  }
};

}  // namespace

LevelVerdict checkLevel(std::span<const PlacedObject> objects, int screens) {
  return checkLevel(
      objects.size(), [&](std::size_t position) { return objects[position]; }, screens);
}

LevelVerdict checkLevel(std::size_t count, const std::function<PlacedObject(std::size_t)>& objectAt, int screens) {
  LevelVerdict verdict;
  const Field field(count, objectAt, screens);
  verdict.noCoins = field.coinCells().empty();
  verdict.startOnGround = field.deadly(field.start());
  const std::optional<Search> search =
      verdict.startOnGround ? std::nullopt : std::optional<Search>(std::in_place, field, field.start(), nullptr);
  std::size_t coin = 0;
  for (std::size_t position = 0; position < count; ++position) {
    if (!isCoin(objectAt(position).kind)) continue;
    const int cell = field.coinCells()[coin++];
    if (!search || cell == kNoCell || !search->touched[static_cast<std::size_t>(cell)]) {
      verdict.unreachableCoins.push_back(position);
    }
  }
  return verdict;
}

std::vector<std::string> describeProblems(std::span<const PlacedObject> objects, const LevelVerdict& verdict) {
  if (verdict.startOnGround) {
    return {"the start cell (screen 0, column 3, row 7) touches ground: the player dies at once"};
  }
  std::vector<std::string> problems;
  for (const std::size_t position : verdict.unreachableCoins) {
    problems.push_back(Field::describe(objects[position]) + " cannot be reached from the start");
  }
  return problems;
}

std::optional<std::string> findRoute(std::span<const PlacedObject> objects, int screens) {
  const LevelVerdict verdict = checkLevel(objects, screens);
  if (verdict.startOnGround || !verdict.unreachableCoins.empty()) return std::nullopt;
  const Field field(objects, screens);

  // Cells that still hold a coin; the start cell's coins are collected at once.
  std::vector<int> coinsIn(static_cast<std::size_t>(field.cellCount()), 0);
  for (const int cell : field.coinCells()) {
    if (cell != kNoCell) ++coinsIn[static_cast<std::size_t>(cell)];
  }
  std::size_t left =
      field.coinCells().size() - static_cast<std::size_t>(coinsIn[static_cast<std::size_t>(field.start())]);
  coinsIn[static_cast<std::size_t>(field.start())] = 0;

  std::string route;
  int at = field.start();
  while (left > 0) {
    std::vector<bool> wanted(coinsIn.size(), false);
    for (std::size_t cell = 0; cell < coinsIn.size(); ++cell) wanted[cell] = coinsIn[cell] > 0;
    const Search search(field, at, &wanted);
    if (!search.leg) return std::nullopt;  // cannot happen after a passed check
    const std::string& leg = *search.leg;
    // Walk the leg again, collecting every coin it touches on the way.
    for (const char step : leg) {
      for (const Step& option : field.steps(at)) {
        if (option.letter != step) continue;
        for (const int cell : {option.passed, option.target}) {
          if (cell == kNoCell) continue;
          left -= static_cast<std::size_t>(coinsIn[static_cast<std::size_t>(cell)]);
          coinsIn[static_cast<std::size_t>(cell)] = 0;
        }
        at = option.target;
        break;
      }
    }
    route += leg;
  }
  return route;
}

}  // namespace tromml::game
