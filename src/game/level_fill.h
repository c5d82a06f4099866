// Fills the loaded level from objects already in memory, counting its coins: the editor's
// test play (editor_level.cpp) and a shared level (share_code.cpp). The level file's loader
// fills as it reads (level_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "game/level_data.h"

namespace tromml::game {

// Empties `data`, then gives it `header`, `values` and `count` objects, objectAt(i) being
// the i-th; the header's object count and coins are those objects', and they are indexed
// by screen.
void fillLevel(LevelData& data, const LevelHeader& header, std::span<const std::int32_t> values, std::size_t count,
               const std::function<const LevelObject&(std::size_t)>& objectAt);

}  // namespace tromml::game
