// The level's objects indexed by screen: for every screen number, the positions in the
// object list of the objects standing on it, in file order. A game frame draws and tests
// only the current screen's objects, and the editor edits only the shown screen's, so
// their cost does not grow with the number of screens in the level. The object list stays
// the record of the level; the index only points into it.
//
// The game's index lives in LevelData as `objectsByScreen`: built by the level start after
// loading (rebuildObjectsByScreen); kept right by the coin pickup, which deletes through
// removeIndexedObject; rebuilt by objectsOnScreen itself whenever the list no longer has
// the length the index was built for (a cleared level, or a list changed behind its
// back). The editor keeps one over the level it edits (editor/editor_level.h), built
// through indexByScreen again after each change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/level_types.h"
#include "state/cursor_list.h"

namespace tromml::game {

struct ObjectsByScreen {
  std::vector<std::int32_t> screens;      // the screen numbers that hold objects, ascending
  std::vector<std::size_t> bucketStarts;  // screens[i]'s objects: positions[bucketStarts[i] ..
                                          // bucketStarts[i + 1]); one more entry than screens
  // Positions in the object list, grouped by screen: 4 bytes an object (a level file
  // holds far fewer than 2^32 records).
  std::vector<std::uint32_t> positions;
  std::size_t objectCount = 0;  // length of the list the index was built for
  bool built = false;
};

// Indexes `count` objects afresh, the one at each position standing on the screen
// `screenAt(position)` gives: the positions sorted stably by their screens, so each screen
// keeps file order, with no copy of the screens beside them.
template <typename ScreenAt>
void indexByScreen(ObjectsByScreen& index, std::size_t count, ScreenAt screenAt) {
  index.screens.clear();
  index.bucketStarts.clear();
  index.positions.resize(count);
  for (std::size_t position = 0; position < count; ++position) {
    index.positions[position] = static_cast<std::uint32_t>(position);
  }
  const auto before = [&](std::uint32_t a, std::uint32_t b) { return screenAt(a) < screenAt(b); };
  // A level whose objects come screen by screen, as most files hold them, needs no sort.
  // Looked at from the back, where the editor adds objects, so an edited level is told
  // from an ordered one at once.
  const auto after = [&](std::uint32_t a, std::uint32_t b) { return before(b, a); };
  if (!std::is_sorted(index.positions.rbegin(), index.positions.rend(), after)) {
    std::stable_sort(index.positions.begin(), index.positions.end(), before);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t screen = screenAt(index.positions[i]);
    if (index.screens.empty() || index.screens.back() != screen) {
      index.screens.push_back(screen);
      index.bucketStarts.push_back(i);
    }
  }
  index.bucketStarts.push_back(count);
  index.objectCount = count;
  index.built = true;
}

// Indexes the list afresh.
void rebuildObjectsByScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects);

// The positions of the objects on `screen`, in file order, as the index was last built.
std::span<const std::uint32_t> positionsOnScreen(const ObjectsByScreen& index, std::int32_t screen);

// The positions in `objects` of the objects on `screen`, in file order; rebuilds a stale
// index first. Valid until the list or the index next changes.
std::span<const std::uint32_t> objectsOnScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects,
                                               std::int32_t screen);

// The screens a level has: from 0 to the last one below kMaxMapScreens that holds an
// object, at least 1 (what the editor pages through and the reachability check looks at).
std::int32_t usedScreens(const ObjectsByScreen& index);

// Deletes the object at `position` from the list (through its cursor, which is left on
// the element before it) and from the index.
void removeIndexedObject(ObjectsByScreen& index, CursorList<LevelObject>& objects, std::size_t position);

}  // namespace tromml::game
