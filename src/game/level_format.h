// What a level file means, shared by the game, the editor and the level compiler (tools/):
// the kinds of its objects, the grid the player walks on and where it starts.
#pragma once

#include <cstdint>
#include <string_view>

namespace tromml::game {

// Object kinds, as the level file stores them. Other values are allowed and have no effect.
inline constexpr std::int32_t kGround = 11;
inline constexpr std::int32_t kCoin = 12;
inline constexpr std::int32_t kGrass = 13;
inline constexpr std::int32_t kGrassRight = 14;

// The kinds the game draws and acts on, in this order, each with the text a new record of
// it gets (the names the level compiler gives them). Share codes number the kinds by this
// order, so a kind the game learns goes at the end.
struct KnownKind {
  std::int32_t kind;
  std::string_view text;
};
inline constexpr KnownKind kKnownKinds[] = {
    {kGround, "ground"},
    {kCoin, "coin"},
    {kGrass, "grass"},
    {kGrassRight, "grassr"},
};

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
