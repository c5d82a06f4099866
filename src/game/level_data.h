// The loaded level: the header record `level`, the values and objects of its file, and
// its objects indexed by screen. The level loader fills it, the level start empties it,
// the game step draws and tests the current screen's objects, and the coin pickup deletes.
#pragma once

#include <cstdint>

#include "game/level_types.h"
#include "game/objects_by_screen.h"
#include "state/cursor_list.h"

namespace tromml::game {

struct LevelData {
  LevelHeader level;
  CursorList<std::int32_t> levelValues;
  CursorList<LevelObject> levelObjects;
  ObjectsByScreen objectsByScreen;  // `levelObjects` by screen, for the game step
};

}  // namespace tromml::game
