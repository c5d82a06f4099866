/*
 * Finds the objects of one screen without walking the whole list, and takes out a single object
 * without sorting again. A lookup searches the ascending screens for a bucket and returns the
 * slice of positions between that bucket's start and the next. objectsOnScreen first rebuilds an
 * index whose length no longer matches the list, while positionsOnScreen reads the index as it
 * stands. Removal patches the buckets in place if the index matched the list beforehand, and
 * rebuilds it otherwise.
 */
#include "game/objects_by_screen.h"

#include <algorithm>
#include <iterator>

namespace tromml::game {

namespace {

// Only lengths are compared, so a change that keeps the count, such as an object moved to another
// screen, needs an explicit rebuild.
bool stale(const ObjectsByScreen& index, const CursorList<LevelObject>& objects) {
  return !index.built || index.objectCount != objects.count();
}

// The bucket of `screen`, or screens.size() when no object stands on it.
std::size_t bucketOf(const ObjectsByScreen& index, std::int32_t screen) {
  const auto found = std::lower_bound(index.screens.begin(), index.screens.end(), screen);
  if (found == index.screens.end() || *found != screen) return index.screens.size();
  return static_cast<std::size_t>(found - index.screens.begin());
}

}  // namespace

void rebuildObjectsByScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects) {
  const auto first = objects.begin();
  indexByScreen(index, objects.count(),
                [first](std::uint32_t position) { return first[static_cast<std::ptrdiff_t>(position)].screen; });
}

std::span<const std::uint32_t> positionsOnScreen(const ObjectsByScreen& index, std::int32_t screen) {
  const std::size_t bucket = bucketOf(index, screen);
  if (bucket == index.screens.size()) return {};
  const std::size_t first = index.bucketStarts[bucket];
  const std::size_t last = index.bucketStarts[bucket + 1];
  return std::span<const std::uint32_t>(index.positions).subspan(first, last - first);
}

std::span<const std::uint32_t> objectsOnScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects,
                                               std::int32_t screen) {
  if (stale(index, objects)) rebuildObjectsByScreen(index, objects);
  return positionsOnScreen(index, screen);
}

// The highest screen below the limit that holds an object, from the ascending screens.
std::int32_t usedScreens(const ObjectsByScreen& index) {
  const auto end = std::lower_bound(index.screens.begin(), index.screens.end(), kMaxMapScreens);
  // Screens -1, 0 and 3 give 4; with no object from screen 0 up to the limit the answer is 1.
  if (end == index.screens.begin() || *(end - 1) < 0) return 1;
  return *(end - 1) + 1;
}

void removeIndexedObject(ObjectsByScreen& index, CursorList<LevelObject>& objects, std::size_t position) {
  if (position >= objects.count()) return;
  // Asked before the removal, which changes the count and would make a right index look stale.
  const bool wasRight = !stale(index, objects);

  objects.reset();
  for (std::size_t i = 0; i <= position; ++i) objects.next();
  objects.remove();

  if (!wasRight) {
    rebuildObjectsByScreen(index, objects);
    return;
  }
  // Take the position out of its bucket, then close the gap it leaves in the list.
  const auto at = std::find(index.positions.begin(), index.positions.end(), position);
  const auto removedAt = static_cast<std::size_t>(std::distance(index.positions.begin(), at));
  index.positions.erase(at);
  // With positions {0, 2, 1} and starts {0, 2, 3}, removing position 2 erases entry 1: the starts
  // become {0, 1, 2} and the positions {0, 1}. A bucket that loses its last object keeps its
  // screen with two equal starts, which reads as an empty slice.
  for (std::size_t& start : index.bucketStarts) {
    if (start > removedAt) --start;
  }
  for (std::uint32_t& later : index.positions) {
    if (later > position) --later;
  }
  index.objectCount = objects.count();
}

}  // namespace tromml::game
