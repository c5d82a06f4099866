// The records of the level data: the level list's entries, the loaded level's header
// and its placed objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/level_format.h"
#include "game/object_text.h"

namespace tromml::game {

// The longest title a level is given, in characters: the editor's title field and a shared
// level take no more. The level list holds any length; this keeps the title on the banner
// and the editor's status line.
inline constexpr std::size_t kMaxTitleLength = 60;

struct LevelEntry {
  std::string map;   // the level file's name below "./data/levels/"
  std::string desc;  // the description; the text before its first backslash is the title
};

struct LevelHeader {
  float headerReal = 0.0f;
  std::int32_t headerNumber1 = 0;
  std::int32_t headerNumber2 = 0;
  std::int32_t headerNumber3 = 0;
  std::int32_t headerNumber4 = 0;
  std::int32_t valueCount = 0;
  std::int32_t objectCount = 0;
  std::int32_t totalCoins = 0;  // counted by the loader, not read from the file
  std::int32_t headerNumber5 = 0;
};

// One object record. The fields are laid out for size rather than in file order (number,
// text, x, y, kind, byte, screen): 32 bytes, so a level of a million objects loads fast.
struct LevelObject {
  std::int32_t objectNumber = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t kind = 0;
  std::int32_t screen = 0;
  ObjectText objectText;
  std::uint8_t objectByte = 0;

  // The same record: every field equal, the texts by their characters.
  bool operator==(const LevelObject&) const = default;
};
static_assert(sizeof(LevelObject) == 32);

}  // namespace tromml::game
