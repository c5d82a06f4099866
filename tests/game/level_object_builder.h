// A level object from its fields, for the tests and the fuzzers' seeds.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/level_types.h"

namespace tromml::game::testing {

inline LevelObject levelObject(std::int32_t number, std::string_view text, std::int32_t x, std::int32_t y,
                               std::int32_t kind, std::uint8_t byte, std::int32_t screen) {
  LevelObject made;
  made.objectNumber = number;
  made.objectText.assign(text);
  made.x = x;
  made.y = y;
  made.kind = kind;
  made.objectByte = byte;
  made.screen = screen;
  return made;
}

}  // namespace tromml::game::testing
