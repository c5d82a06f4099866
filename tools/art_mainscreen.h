// Painter of the main-menu background: a sunny landscape with the lettered title
// "TROMML", Tromml himself and some coins, leaving the column where the menu buttons
// lie calm. Called by artgen and by the art sheet.
#pragma once

#include "art_canvas.h"

namespace tromml::tools::art {

inline constexpr int kMainScreenWidth = 800;
inline constexpr int kMainScreenHeight = 600;
// Where the menu buttons come to lie, in the picture's own pixels (the game draws
// the picture at screen position 112, 40).
inline constexpr int kButtonColumnLeft = 288;
inline constexpr int kButtonColumnRight = 428;
inline constexpr int kButtonColumnTop = 160;
inline constexpr int kButtonColumnBottom = 295;

Canvas paintMainScreen();

}  // namespace tromml::tools::art
