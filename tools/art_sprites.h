// Painters of the game's small pictures: the character Tromml in three views, the
// ground tile, the two grass pictures, the two coin frames, the mouse cursor and the
// banner frame. Called by artgen (to write the files) and by the art sheet.
#pragma once

#include "art_canvas.h"

namespace tromml::tools::art {

enum class Facing { Front, Left, Right };

// 32 x 32 on the colour key.
Canvas paintTromml(Facing facing);
// 32 x 32, fully opaque, tiles seamlessly left to right: earth with a grass lid.
Canvas paintGround();
// 32 x 32 on the colour key: grass tufts standing on the bottom edge, meant for the
// cell just above a ground tile.
Canvas paintGrass();
// The same, for the right-hand end of a strip of grass.
Canvas paintGrassRight();
// 32 x 32 on the colour key: frame 0 shows the coin's face, frame 1 the coin turned.
Canvas paintCoin(int frame);
// Arrow on the colour key whose tip is the top-left pixel.
Canvas paintCursor();
// The message banner, on the colour key outside its rounded corners.
inline constexpr int kBannerWidth = 540;
inline constexpr int kBannerHeight = 100;
Canvas paintBannerFrame();

}  // namespace tromml::tools::art
