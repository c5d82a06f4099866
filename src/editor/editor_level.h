// The level being edited: its objects with the records they came from, the edits made to
// it with their undo and redo, and the reachability check's verdict on it.
//
// One grid object per cell: placing a kind in a cell replaces the ground, coin or grass
// that stood exactly on it. Objects off the grid (from other people's levels) stay where
// they are, are drawn, and go when erased under the pointer; objects of kinds the game
// does not draw are never touched. Every change is a step that undo takes back whole;
// the changes between beginStroke and endStroke (one drag of the mouse) are one step.
// Undo puts an erased record back in its place, so a level edited and undone saves to
// the bytes it had.
//
// Owned by the editor mode; pure, so it is tested without a screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/level_check.h"
#include "game/level_data.h"
#include "game/level_source.h"
#include "game/objects_by_screen.h"

namespace tromml::editor {

// A tool of the palette: the known kind it places (game::kKnownKinds), or the eraser.
struct Tool {
  std::int32_t kind = 0;  // 0 for the eraser
  bool operator==(const Tool&) const = default;
};
inline constexpr Tool kEraser{0};
// The palette in its order: the known kinds in the table's order, then the eraser.
inline constexpr auto kPalette = [] {
  std::array<Tool, std::size(game::kKnownKinds) + 1> palette{};
  for (std::size_t i = 0; i < std::size(game::kKnownKinds); ++i) palette[i] = Tool{game::kKnownKinds[i].kind};
  palette.back() = kEraser;
  return palette;
}();

// A cell of the grid: screen, column 0..31, row 0..23.
struct Cell {
  std::int32_t screen = 0;
  std::int32_t column = 0;
  std::int32_t row = 0;
};

class EditorLevel {
 public:
  // Opens the level file's bytes (empty for a level not made yet). Forgets every edit.
  void open(std::vector<std::uint8_t> bytes);

  const std::vector<game::SourcedObject>& objects() const { return objects_; }
  // Positions in objects() of the objects on a screen, in file order.
  std::span<const std::uint32_t> objectsOnScreen(std::int32_t screen);
  // The level's screens (game::usedScreens).
  std::int32_t usedScreens();

  // Edits; each gives true when the level changed.
  bool place(Cell cell, std::int32_t kind);
  // Erases the grid objects of the cell and every drawn object whose picture square holds
  // the point (x, y) of the cell's screen.
  bool eraseAt(Cell cell, std::int32_t x, std::int32_t y);
  // Adds the objects after the level's own, as they are, in one step (a shared level
  // pasted into a new one).
  void addAll(std::span<const game::LevelObject> objects);
  void beginStroke();
  void endStroke();
  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // True while the level differs from what was last opened or saved.
  bool modified() const { return state_ != savedState_; }
  void markSaved() { savedState_ = state_; }
  // Counts the level as differing from its file until the next save (a restored level).
  void markUnsaved() { savedState_ = kNeverSaved; }

  // The level file: what was opened, with the edits.
  std::vector<std::uint8_t> fileBytes() const { return game::writeLevelSource(source_, objects_); }
  // The level as the game plays it: header, values and objects, indexed.
  void fillLevelData(game::LevelData& data) const;

  // Grows with every change to the objects (opening, an edit, undo, redo): what was drawn
  // from them is current while it stays the same.
  std::uint64_t changeCount() const { return changes_; }
  // The reachability check's verdict on the level as it stands, computed after a change.
  const game::LevelVerdict& verdict();
  // The positions of the unreachable coins on a screen (so a frame never walks them all).
  std::vector<std::size_t> unreachableOnScreen(std::int32_t screen);

 private:
  struct Change {
    bool insert = false;  // else an erase
    std::size_t position = 0;
    game::SourcedObject object;
  };
  struct Step {
    std::vector<Change> changes;  // in the order they were made
    std::uint64_t state = 0;      // the level's state after the step
  };

  void insertAt(std::size_t position, game::SourcedObject object);
  void eraseAtPosition(std::size_t position);
  void record(Change change);
  void apply(const Change& change, bool forward);
  void changed();
  const game::ObjectsByScreen& index();

  game::LevelSource source_;
  std::vector<game::SourcedObject> objects_;
  std::int32_t nextNumber_ = 1;

  std::vector<Step> undo_;
  std::vector<Step> redo_;
  bool inStroke_ = false;
  std::optional<Step> stroke_;
  std::uint64_t state_ = 0;  // names the level's state: each new step gets a fresh one
  std::uint64_t lastState_ = 0;
  std::uint64_t savedState_ = 0;
  static constexpr std::uint64_t kNeverSaved = UINT64_MAX;

  std::uint64_t changes_ = 0;
  // Positions by screen, built again after a change.
  bool indexStale_ = true;
  game::ObjectsByScreen index_;

  bool verdictStale_ = true;
  game::LevelVerdict verdict_;
  std::vector<std::pair<std::int32_t, std::size_t>> unreachableByScreen_;  // sorted by screen
};

}  // namespace tromml::editor
