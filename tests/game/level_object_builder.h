// A level object from its fields, for the tests and the fuzzers' seeds; and a level object
// printed by its fields where a test's comparison fails.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "game/level_types.h"

namespace tromml::game {

inline void PrintTo(const LevelObject& object, std::ostream* out) {
  *out << "{number " << object.objectNumber << ", text \"" << object.objectText.view() << "\", x " << object.x << ", y "
       << object.y << ", kind " << object.kind << ", byte " << static_cast<int>(object.objectByte) << ", screen "
       << object.screen << "}";
}

}  // namespace tromml::game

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
