// The level's objects indexed by screen: for every screen number, the positions in
// `levelObjects` of the objects standing on it, in file order. A game frame draws and
// tests only the current screen's objects, so its cost does not grow with the number of
// screens in the level. `levelObjects` stays the record of the level; the index only
// points into it.
//
// Built by the level start after loading (rebuildObjectsByScreen); kept right by the coin
// pickup, which deletes through removeIndexedObject; rebuilt by objectsOnScreen itself
// whenever the list no longer has the length the index was built for (a cleared level,
// or a list changed behind its back). Lives in LevelData as `objectsByScreen`.
#pragma once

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
  std::vector<std::size_t> positions;     // positions in the object list, grouped by screen
  std::size_t objectCount = 0;            // length of the list the index was built for
  bool built = false;
};

// Indexes the list afresh.
void rebuildObjectsByScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects);

// The positions in `objects` of the objects on `screen`, in file order; rebuilds a stale
// index first. Valid until the list or the index next changes.
std::span<const std::size_t> objectsOnScreen(ObjectsByScreen& index, const CursorList<LevelObject>& objects,
                                             std::int32_t screen);

// Deletes the object at `position` from the list (through its cursor, which is left on
// the element before it) and from the index.
void removeIndexedObject(ObjectsByScreen& index, CursorList<LevelObject>& objects, std::size_t position);

}  // namespace tromml::game
