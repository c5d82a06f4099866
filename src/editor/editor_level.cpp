/*
 * Holds the level's objects in one list and makes each edit out of single inserts and erases by
 * position. insertAt and eraseAtPosition apply a change and then record it in the step in
 * progress, which endStroke puts on the undo list. Changes mark the index by screen and the
 * verdict stale, and both are built again when next asked for. A position is good only until the
 * next change.
 */
#include "editor/editor_level.h"

#include <algorithm>
#include <utility>

#include "game/level_fill.h"

namespace tromml::editor {

namespace {

// Objects of a kind the game does not know are never matched, so placing and erasing leave them in
// the level.
bool isDrawnKind(std::int32_t kind) { return game::knownKind(kind) != nullptr; }

bool sitsOnCell(const game::LevelObject& object, Cell cell) {
  return object.screen == cell.screen && object.x == cell.column * game::kCellSize &&
         object.y == cell.row * game::kCellSize && isDrawnKind(object.kind);
}

// The object's picture square (the game's pictures are one cell) holds the point.
bool covers(const game::LevelObject& object, std::int32_t x, std::int32_t y) {
  // Widened to 64 bits, as an x or y near INT32_MAX plus the cell size would overflow. The right
  // and lower edges belong to the next cell.
  return isDrawnKind(object.kind) && std::int64_t{object.x} <= x && x < std::int64_t{object.x} + game::kCellSize &&
         std::int64_t{object.y} <= y && y < std::int64_t{object.y} + game::kCellSize;
}

}  // namespace

void EditorLevel::open(std::vector<std::uint8_t> bytes) {
  objects_.clear();
  game::readLevelSource(std::move(bytes), source_, objects_);
  std::int32_t highest = 0;
  for (const game::SourcedObject& sourced : objects_) highest = std::max(highest, sourced.object.objectNumber);
  // Stops at INT32_MAX instead of overflowing; objects placed from then on share that number. A
  // level without objects starts at 1.
  nextNumber_ = highest < INT32_MAX ? highest + 1 : highest;
  undo_.clear();
  redo_.clear();
  stroke_.reset();
  inStroke_ = false;
  state_ = lastState_ = savedState_ = 0;
  changed();
}

std::span<const std::uint32_t> EditorLevel::objectsOnScreen(std::int32_t screen) {
  return game::positionsOnScreen(index(), screen);
}

std::int32_t EditorLevel::usedScreens() { return game::usedScreens(index()); }

bool EditorLevel::place(Cell cell, std::int32_t kind) {
  if (kind == 0) return eraseAt(cell, cell.column * game::kCellSize, cell.row * game::kCellSize);
  // Outside a stroke the call opens its own, so that the erased objects and the new one are undone
  // together; inside one it joins the step in progress.
  const bool ownStep = !inStroke_;
  if (ownStep) beginStroke();
  const std::span<const std::uint32_t> here = objectsOnScreen(cell.screen);
  std::vector<std::size_t> onCell;
  for (const std::size_t position : here) {
    if (sitsOnCell(objects_[position].object, cell)) onCell.push_back(position);
  }
  // Nothing is recorded here, so the redo list survives. Two objects of this kind on the cell do
  // not count as done: both go and one takes their place.
  if (onCell.size() == 1 && objects_[onCell.front()].object.kind == kind) {
    if (ownStep) endStroke();
    return false;
  }
  // From the back, so the positions before stay where they are.
  for (auto position = onCell.rbegin(); position != onCell.rend(); ++position) eraseAtPosition(*position);
  game::SourcedObject placed;
  placed.object.objectNumber = nextNumber_;
  if (nextNumber_ < INT32_MAX) ++nextNumber_;
  placed.object.objectText = game::kindText(kind);
  placed.object.x = cell.column * game::kCellSize;
  placed.object.y = cell.row * game::kCellSize;
  placed.object.kind = kind;
  placed.object.screen = cell.screen;
  insertAt(objects_.size(), std::move(placed));
  if (ownStep) endStroke();
  return true;
}

bool EditorLevel::eraseAt(Cell cell, std::int32_t x, std::int32_t y) {
  const std::span<const std::uint32_t> here = objectsOnScreen(cell.screen);
  std::vector<std::size_t> doomed;
  for (const std::size_t position : here) {
    const game::LevelObject& object = objects_[position].object;
    // Besides objects exactly on the cell, this takes those off the grid whose picture holds the
    // point.
    if (sitsOnCell(object, cell) || covers(object, x, y)) doomed.push_back(position);
  }
  const bool ownStep = !inStroke_;
  if (ownStep) beginStroke();
  for (auto position = doomed.rbegin(); position != doomed.rend(); ++position) eraseAtPosition(*position);
  if (ownStep) endStroke();
  return !doomed.empty();
}

void EditorLevel::addAll(std::span<const game::LevelObject> objects) {
  const bool ownStep = !inStroke_;
  if (ownStep) beginStroke();
  for (const game::LevelObject& object : objects) {
    // Given numbers are kept, and the next one moves past them: with 5 next, an object numbered 9
    // makes it 10.
    if (object.objectNumber >= nextNumber_ && object.objectNumber < INT32_MAX) nextNumber_ = object.objectNumber + 1;
    game::SourcedObject added;
    added.object = object;
    insertAt(objects_.size(), std::move(added));
  }
  if (ownStep) endStroke();
}

void EditorLevel::beginStroke() {
  inStroke_ = true;
  stroke_.reset();
}

void EditorLevel::endStroke() {
  inStroke_ = false;
  // A stroke that changed nothing leaves no empty step to undo.
  if (!stroke_) return;
  undo_.push_back(std::move(*stroke_));
  stroke_.reset();
}

void EditorLevel::insertAt(std::size_t position, game::SourcedObject object) {
  Change change{true, position, std::move(object)};
  apply(change, true);
  record(std::move(change));
}

void EditorLevel::eraseAtPosition(std::size_t position) {
  // Keeps a copy of the object, from which undo puts it back.
  Change change{false, position, objects_[position]};
  apply(change, true);
  record(std::move(change));
}

// A change joins the step in progress (a stroke, or the one edit it is part of).
void EditorLevel::record(Change change) {
  redo_.clear();
  if (!stroke_) {
    stroke_ = Step{};
    // State numbers are not reused after an undo: with steps 1 and 2, undoing 2 and editing anew
    // gives 3, so 2 never stands for two different contents.
    stroke_->state = ++lastState_;
  }
  stroke_->changes.push_back(std::move(change));
  state_ = stroke_->state;
}

void EditorLevel::apply(const Change& change, bool forward) {
  const auto at = objects_.begin() + static_cast<std::ptrdiff_t>(change.position);
  // Doing an insert and undoing an erase both put the object in; the other two cases take it out.
  if (change.insert == forward) {
    objects_.insert(at, change.object);
  } else {
    objects_.erase(at);
  }
  changed();
}

bool EditorLevel::undo() {
  // An undo in mid-stroke closes the stroke and takes back what it has done so far.
  if (inStroke_) endStroke();
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // Last change first, since each position fits the list only as it stood when that change was
  // made.
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) apply(*change, false);
  // The state of the step now on top, or 0, the level as opened.
  state_ = undo_.empty() ? 0 : undo_.back().state;
  redo_.push_back(std::move(step));
  return true;
}

bool EditorLevel::redo() {
  if (inStroke_) endStroke();
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  // In the order first made, for the same reason that undo goes backwards.
  for (const Change& change : step.changes) apply(change, true);
  state_ = step.state;
  undo_.push_back(std::move(step));
  return true;
}

void EditorLevel::changed() {
  ++changes_;
  indexStale_ = true;
  verdictStale_ = true;
}

// The index of the level as it stands: built again after a change.
const game::ObjectsByScreen& EditorLevel::index() {
  if (indexStale_) {
    game::indexByScreen(index_, objects_.size(),
                        [this](std::uint32_t position) { return objects_[position].object.screen; });
    indexStale_ = false;
  }
  return index_;
}

void EditorLevel::fillLevelData(game::LevelData& data) const {
  game::fillLevel(data, source_.header, source_.values, objects_.size(),
                  [this](std::size_t i) -> const game::LevelObject& { return objects_[i].object; });
}

const game::LevelVerdict& EditorLevel::verdict() {
  if (verdictStale_) {
    // Straight from the objects: a copy of a million of them would cost more than the file.
    verdict_ = game::checkLevel(
        objects_.size(),
        [&](std::size_t position) {
          const game::LevelObject& object = objects_[position].object;
          return game::PlacedObject{object.kind, object.x, object.y, object.screen};
        },
        usedScreens());
    verdictStale_ = false;
    unreachableByScreen_.clear();
    unreachableByScreen_.reserve(verdict_.unreachableCoins.size());
    for (const std::size_t position : verdict_.unreachableCoins) {
      // Screen and position pairs, sorted by screen below so that one screen's coins lie together;
      // the stable sort keeps their order within it.
      unreachableByScreen_.emplace_back(objects_[position].object.screen, position);
    }
    std::stable_sort(unreachableByScreen_.begin(), unreachableByScreen_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return verdict_;
}

}  // namespace tromml::editor

namespace tromml::editor {

std::vector<std::size_t> EditorLevel::unreachableOnScreen(std::int32_t screen) {
  // Called for its side effect: it brings unreachableByScreen_ up to date after an edit.
  verdict();
  // The first entry whose screen is not below the wanted one. With (0, 4), (2, 1), (2, 7), screen
  // 2 gives 1 and 7; screen 1 also lands on (2, 1), but the loop ends at once and the result is
  // empty.
  const auto first = std::lower_bound(unreachableByScreen_.begin(), unreachableByScreen_.end(), screen,
                                      [](const auto& entry, std::int32_t wanted) { return entry.first < wanted; });
  std::vector<std::size_t> positions;
  for (auto at = first; at != unreachableByScreen_.end() && at->first == screen; ++at) positions.push_back(at->second);
  return positions;
}

}  // namespace tromml::editor
