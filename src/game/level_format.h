// What a level file means, shared by the game, the editor and the level compiler (tools/):
// the kinds of its objects with everything each is called and shown as, the grid the player
// walks on and where it starts. (Its byte layout is level_layout.h.)
#pragma once

#include <cstdint>
#include <string_view>

#include "resources/default_assets.h"

namespace tromml::game {

// Object kinds, as the level file stores them. Other values are allowed and have no effect.
inline constexpr std::int32_t kGround = 11;
inline constexpr std::int32_t kCoin = 12;
inline constexpr std::int32_t kGrass = 13;
inline constexpr std::int32_t kGrassRight = 14;

// The kinds the game draws and acts on, in this order: the one table of what each kind is
// called, shown as and does. Share codes number the kinds by this order, so a kind the game
// learns goes at the end. Adding one: docs/HACKING.md, "How to add an object kind".
struct KnownKind {
  std::int32_t kind;
  std::string_view text;  // the text a new record of it gets, and its name in a map's object lines
  char cell;              // its character in a level map (tools/level_map.h)
  const char* picture;    // the picture the game and the editor draw it with
  int key;                // the digit key that picks it from the editor's palette
  const char* caption;    // its name on the palette and the editor's status line (code page)
  bool solid;             // touching it costs a life, so the reachability check keeps out of its cells
  bool coin;              // touching it collects it; the level's coins count it and must all be reachable
};
inline constexpr KnownKind kKnownKinds[] = {
    {kGround, "ground", '#', resources::asset::kGround, 1, "Boden", true, false},
    {kCoin, "coin", 'o', resources::asset::kCoin, 2, "M\xFCnze", false, true},
    {kGrass, "grass", 'g', resources::asset::kGrass, 3, "Gras", false, false},
    {kGrassRight, "grassr", 'r', resources::asset::kGrassRight, 4, "Gras r.", false, false},
};

// The row of a kind; nullptr for a kind the game neither draws nor acts on.
constexpr const KnownKind* knownKind(std::int32_t kind) {
  for (const KnownKind& known : kKnownKinds) {
    if (known.kind == kind) return &known;
  }
  return nullptr;
}

// The text a new record of a kind gets ("ground", "coin", ...); "" for any other kind.
constexpr std::string_view kindText(std::int32_t kind) {
  const KnownKind* known = knownKind(kind);
  return known != nullptr ? known->text : std::string_view();
}

// Whether touching a kind costs a life; false for a kind the game does not act on.
constexpr bool isSolid(std::int32_t kind) {
  const KnownKind* known = knownKind(kind);
  return known != nullptr && known->solid;
}

// Whether a kind is a coin: collected on touch and counted in the level's coins.
constexpr bool isCoin(std::int32_t kind) {
  const KnownKind* known = knownKind(kind);
  return known != nullptr && known->coin;
}

// The start cell: the top-left corner, in pixels, of where the player stands at every level
// start, after every lost life and on the main menu, on screen 0.
inline constexpr float kStartX = 96.0f;
inline constexpr float kStartY = 224.0f;

// The grid: the player walks in whole 32-pixel cells, 32 columns to a screen and 24 rows.
inline constexpr int kCellSize = 32;
inline constexpr int kColumnsPerScreen = 32;
inline constexpr int kRowsPerScreen = 24;
// The screens the compiler's maps, the reachability check and the editor hold.
inline constexpr int kMaxMapScreens = 256;
// The start cell, on screen 0.
inline constexpr int kStartColumn = static_cast<int>(kStartX) / kCellSize;
inline constexpr int kStartRow = static_cast<int>(kStartY) / kCellSize;
static_assert(kStartColumn * kCellSize == kStartX && kStartRow * kCellSize == kStartY,
              "the player starts on a whole cell");

// One placed object as the rules see it: its kind, its pixel position on its screen and
// the screen.
struct PlacedObject {
  std::int32_t kind = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t screen = 0;
  bool operator==(const PlacedObject&) const = default;
};

}  // namespace tromml::game
