#include "game/objects_by_screen.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tromml::game {

namespace {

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
  // Sorting (screen, position) pairs groups the objects by screen and keeps file order
  // within each screen.
  std::vector<std::pair<std::int32_t, std::size_t>> byScreen;
  byScreen.reserve(objects.count());
  std::size_t position = 0;
  for (const LevelObject& object : objects) byScreen.emplace_back(object.screen, position++);
  std::sort(byScreen.begin(), byScreen.end());

  index.screens.clear();
  index.bucketStarts.clear();
  index.positions.clear();
  index.positions.reserve(byScreen.size());
  for (const auto& [screen, at] : byScreen) {
    if (index.screens.empty() || index.screens.back() != screen) {
      index.screens.push_back(screen);
      index.bucketStarts.push_back(index.positions.size());
    }
    index.positions.push_back(at);
  }
  index.bucketStarts.push_back(index.positions.size());
  index.objectCount = objects.count();
  index.built = true;
}

std::span<const std::size_t> objectsOnScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects,
                                             std::int32_t screen) {
  if (stale(index, objects)) rebuildObjectsByScreen(index, objects);
  const std::size_t bucket = bucketOf(index, screen);
  if (bucket == index.screens.size()) return {};
  const std::size_t first = index.bucketStarts[bucket];
  const std::size_t last = index.bucketStarts[bucket + 1];
  return std::span<const std::size_t>(index.positions).subspan(first, last - first);
}

void removeIndexedObject(ObjectsByScreen& index, CursorList<LevelObject>& objects, std::size_t position) {
  if (position >= objects.count()) return;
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
  for (std::size_t& start : index.bucketStarts) {
    if (start > removedAt) --start;
  }
  for (std::size_t& later : index.positions) {
    if (later > position) --later;
  }
  index.objectCount = objects.count();
}

}  // namespace tromml::game
