// An ordered list of records with a current-element cursor: every collection of the game.
//
//  reset   puts the cursor before the first element;
//  next    moves it on and yields that element, or yields nothing at the end and leaves
//          the cursor on the last element;
//  add     inserts a zero-filled record after the cursor (at the front when the cursor
//          stands before the first element) and makes it current;
//  addMany does what count adds do, in one go, and gives the records it added;
//  remove  deletes the current element and makes the previous one current, or puts the
//          cursor before the first element when the deleted one was first, so a
//          reset-and-next walk that deletes goes on with the element after the deleted one;
//  removeMany does what count removes do, in one go;
//  clear   deletes all; count gives the number of elements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace tromml {

template <typename T>
class CursorList {
 public:
  void reset() { cursor_ = kBeforeFirst; }

  T* next() {
    if (cursor_ + 1 < static_cast<std::ptrdiff_t>(items_.size())) {
      ++cursor_;
      return &items_[static_cast<std::size_t>(cursor_)];
    }
    return nullptr;
  }

  T& add() {
    const auto at = static_cast<std::size_t>(cursor_ + 1);
    items_.emplace(items_.begin() + static_cast<std::ptrdiff_t>(at));
    cursor_ = static_cast<std::ptrdiff_t>(at);
    return items_[at];
  }

  std::span<T> addMany(std::size_t count) {
    const auto at = static_cast<std::size_t>(cursor_ + 1);
    if (at == items_.size()) {
      items_.resize(at + count);
    } else {
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), count, T{});
    }
    cursor_ += static_cast<std::ptrdiff_t>(count);
    return std::span<T>(items_).subspan(at, count);
  }

  // Deletes the current element; does nothing when the cursor stands before the first.
  void remove() {
    if (cursor_ == kBeforeFirst) return;
    items_.erase(items_.begin() + cursor_);
    --cursor_;
  }

  void removeMany(std::size_t count) {
    const auto removed = static_cast<std::ptrdiff_t>(std::min(count, static_cast<std::size_t>(cursor_ + 1)));
    items_.erase(items_.begin() + (cursor_ + 1 - removed), items_.begin() + (cursor_ + 1));
    cursor_ -= removed;
  }

  void clear() {
    items_.clear();
    cursor_ = kBeforeFirst;
  }

  // The current element, or nothing when the cursor stands before the first.
  T* current() { return cursor_ == kBeforeFirst ? nullptr : &items_[static_cast<std::size_t>(cursor_)]; }
  const T* current() const { return cursor_ == kBeforeFirst ? nullptr : &items_[static_cast<std::size_t>(cursor_)]; }
  bool beforeFirst() const { return cursor_ == kBeforeFirst; }
  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // Walks that leave the cursor alone (for readers that must not disturb it).
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  static constexpr std::ptrdiff_t kBeforeFirst = -1;
  std::vector<T> items_;
  std::ptrdiff_t cursor_ = kBeforeFirst;
};

}  // namespace tromml
