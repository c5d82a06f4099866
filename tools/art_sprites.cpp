// The game's small pictures, painted pixel by pixel from the shared palette.
#include "art_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art_palette.h"

namespace tromml::tools::art {
namespace {

using namespace palette;

// Where a point lies on an ellipse: nx, ny in -1..1 across it, and whether it is inside.
struct EllipseSpot {
  double nx = 0.0;
  double ny = 0.0;
  bool inside = false;
};

// Measures from the pixel's centre, hence the + 0.5. With cx = 16 and rx = 10.5, column 6 gives
// (6.5 - 16) / 10.5 = -0.90. Both radii must be non-zero, as they are divisors.
EllipseSpot spotOn(int x, int y, double cx, double cy, double rx, double ry) {
  EllipseSpot spot;
  spot.nx = (x + 0.5 - cx) / rx;
  spot.ny = (y + 0.5 - cy) / ry;
  spot.inside = spot.nx * spot.nx + spot.ny * spot.ny <= 1.0;
  return spot;
}

// A ball lit from the upper left: light, base, shade and dark bands, dithered at the seams.
void paintBall(Canvas& canvas, double cx, double cy, double rx, double ry, Colour light, Colour base, Colour shade,
               Colour dark) {
  // The casts cut off fractions, so the box is a pixel wider on each side to keep the rim whole;
  // the inside test drops the surplus.
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const EllipseSpot spot = spotOn(x, y, cx, cy, rx, ry);
      if (!spot.inside) continue;
      // Projects the spot onto the unit vector (0.6, 0.8), which points to the lower right: -1 is
      // the fully lit rim, 1 the far rim. `rim` is the squared distance from the centre, 0 to 1.
      const double towardShadow = 0.6 * spot.nx + 0.8 * spot.ny;
      const double rim = spot.nx * spot.nx + spot.ny * spot.ny;
      Colour colour = base;
      // Dark is kept to the rim. A spot with towardShadow 0.7 but rim 0.5 falls through to the
      // shade band instead, so this test must come before the wider one.
      if (towardShadow > 0.55 && rim > 0.6) {
        colour = dither(x, y, shade, dark, (towardShadow - 0.55) * 3.0);
      } else if (towardShadow > 0.25) {
        colour = dither(x, y, base, shade, (towardShadow - 0.25) * 4.0);
      } else if (towardShadow < -0.45 && rim < 0.75) {
        // The light stops at rim 0.75, which leaves a ring of base colour around the highlight.
        colour = dither(x, y, base, light, (-towardShadow - 0.45) * 3.0);
      }
      canvas.set(x, y, colour);
    }
  }
}

// The lighter ellipse is smaller and sits up and to the left, so the shade stays visible at the
// lower right. `rx` must be above 1, or the inner radius vanishes.
void paintFoot(Canvas& canvas, double cx, double cy, double rx) {
  canvas.fillEllipse(cx, cy, rx, 2.6, kFootShade);
  canvas.fillEllipse(cx - 0.6, cy - 0.6, rx - 1.0, 1.6, kFoot);
}

// One big eye: ink rim, white with a shaded bottom, pupil and a sparkle.
void paintEye(Canvas& canvas, double cx, double cy, double rx, double ry, double pupilX, double pupilY) {
  // Painted back to front. The white ends 1.4 pixels above the bottom of the shaded ellipse (0.8
  // from the shift, 0.6 from the smaller radius), and that crescent is the shaded bottom.
  canvas.fillEllipse(cx, cy, rx + 1.0, ry + 1.0, kInk);
  canvas.fillEllipse(cx, cy, rx, ry, kEyeShade);
  canvas.fillEllipse(cx, cy - 0.8, rx, ry - 0.6, kEyeWhite);
  canvas.fillEllipse(pupilX, pupilY, 1.9, 2.7, kPupil);
  // Rounds down to whole pixels: a pupil at (12.3, 15.3) puts the sparkle at (11, 13) and (11,
  // 14), and the dim reflection at (13, 16).
  const int sparkleX = static_cast<int>(std::floor(pupilX - 1.0));
  const int sparkleY = static_cast<int>(std::floor(pupilY - 1.6));
  canvas.set(sparkleX, sparkleY, kEyeWhite);
  canvas.set(sparkleX, sparkleY + 1, kEyeWhite);
  canvas.set(sparkleX + 2, sparkleY + 3, kEyeShade);
}

// The little sprout on Tromml's head; `lean` tips the leaf to one side.
void paintSprout(Canvas& canvas, int stemX, int lean) {
  // The stem runs down to row 6, over the top of the ball, so the ball has to be painted first.
  // `lean` is 1 or -1 here, and the leaf's highlight falls on the side towards the stem.
  canvas.line(stemX, 6, stemX, 3, kGrassShade);
  const double leafX = stemX + 2.5 * lean;
  canvas.fillEllipse(leafX, 2.6, 2.6, 1.6, kGrass);
  canvas.set(static_cast<int>(leafX) - lean, 2, kGrassLight);
}

// Paints rows of characters through a legend; '.' stays untouched.
void paintFromRows(Canvas& canvas, int left, int top, const std::vector<std::string>& rows,
                   const std::vector<std::pair<char, Colour>>& legend) {
  // A symbol missing from the legend paints nothing, which is all that makes '.' transparent. Rows
  // may differ in length.
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      for (const auto& [symbol, colour] : legend) {
        if (rows[row][column] == symbol) {
          canvas.set(left + static_cast<int>(column), top + static_cast<int>(row), colour);
        }
      }
    }
  }
}

// `height` counts the steps above the bottom row, so a blade has height + 1 pixels. `lean` is the
// sideways shift at the tip, negative to the left.
struct Blade {
  int baseX = 0;
  int height = 0;
  int lean = 0;
};

// A blade of grass from the bottom row upward, darker at the root, bright at the tip.
void paintBlade(Canvas& canvas, const Blade& blade) {
  for (int step = 0; step <= blade.height; ++step) {
    // The height must be at least 1, since it is the divisor. Both callers pass 2 or more.
    const double along = static_cast<double>(step) / blade.height;
    // Squaring bends the blade mostly near its tip: with height 8 and lean 2, step 3 is still
    // upright, step 4 moves one column and step 8 two. Blades at the edge pass columns outside the
    // canvas to set(), such as -2 for the tip of the one rooted at column 0.
    const int x = blade.baseX + static_cast<int>(std::lround(blade.lean * along * along));
    const int y = 31 - step;
    Colour colour = kGrassShade;
    // For a height of 8, steps 0 to 2 are shade, 3 and 4 grass, 5 and 6 light, 7 and 8 tip.
    if (along > 0.85) {
      colour = kGrassTip;
    } else if (along > 0.55) {
      colour = kGrassLight;
    } else if (along > 0.25) {
      colour = kGrass;
    }
    canvas.set(x, y, colour);
  }
}

// (x, y) is the blossom's centre. Flowers go on after the blades, which would otherwise cover
// them.
void paintFlower(Canvas& canvas, int x, int y) {
  canvas.set(x - 1, y, kPetal);
  canvas.set(x + 1, y, kPetal);
  canvas.set(x, y - 1, kPetal);
  canvas.set(x, y + 1, kPetal);
  canvas.set(x, y, kBlossom);
}

// The bottom of a grass clump, from column `from` to `to`, `rows` high.
void paintClumpBase(Canvas& canvas, int from, int to, int rows) {
  for (int x = from; x <= to; ++x) {
    // The shade grows from 0.33 at row 28 to 0.83 at row 31. It depends on the row and not on
    // `rows`, so bases of different heights join without a visible step.
    for (int y = 32 - rows; y < 32; ++y) canvas.set(x, y, dither(x, y, kGrass, kGrassShade, (y - 26) / 6.0));
  }
}

}  // namespace

// Layers go from back to front: the ball covers the tops of the feet, the face covers the ball,
// and the outline comes last so that it follows the finished figure.
Canvas paintTromml(Facing facing) {
  Canvas canvas(32, 32, kKey);
  if (facing == Facing::Front) {
    paintFoot(canvas, 10.5, 28.4, 4.0);
    paintFoot(canvas, 21.5, 28.4, 4.0);
  } else {
    paintFoot(canvas, 12.0, 28.4, 4.0);
    paintFoot(canvas, 21.5, 28.4, 4.8);
  }
  paintBall(canvas, 16.0, 17.0, 12.5, 11.8, kBodyLight, kBody, kBodyShade, kBodyDark);
  canvas.fillEllipse(10.2, 10.0, 2.2, 1.4, kBodyLight);
  canvas.set(9, 9, kEyeWhite);

  if (facing == Facing::Front) {
    paintSprout(canvas, 16, 1);
    // The eyes mirror each other about x = 16, and each pupil sits 0.8 pixels inward.
    paintEye(canvas, 11.5, 14.2, 3.4, 4.4, 12.3, 15.3);
    paintEye(canvas, 20.5, 14.2, 3.4, 4.4, 19.7, 15.3);
    paintFromRows(canvas, 13, 21, {"#####.", ".#rr#.", "..##.."}, {{'#', kMouth}, {'r', kCheek}});
    for (const int x : {6, 7, 24, 25}) canvas.set(x, 21, kCheek);
  } else {
    // Drawn facing right; the left view is its mirror image.
    paintSprout(canvas, 15, -1);
    // The narrower left eye goes first because the two rims overlap: it reaches to 18.7, while the
    // other begins at 17.6. Both pupils are shifted towards the side he faces.
    paintEye(canvas, 15.0, 14.2, 2.7, 4.2, 16.2, 15.3);
    paintEye(canvas, 22.0, 14.2, 3.4, 4.4, 23.6, 15.3);
    paintFromRows(canvas, 20, 21, {"####", "#rr#", ".##."}, {{'#', kMouth}, {'r', kCheek}});
    for (const int x : {25, 26}) canvas.set(x, 20, kCheek);
  }
  canvas.outline(kInk);
  return facing == Facing::Left ? canvas.mirrored() : canvas;
}

Canvas paintGround() {
  Canvas canvas(32, 32, kEarth);
  // How far the grass lid hangs down in each column; repeats every 32 columns.
  constexpr std::array<int, 32> kLid = {6, 6, 7, 8, 7, 6, 5, 5, 6, 7, 7, 6, 5, 6, 8, 9,
                                        8, 6, 5, 5, 6, 6, 7, 6, 5, 5, 6, 8, 8, 7, 6, 6};
  // Works down each column through bands that hang from its own lid height. The first and last
  // entries of kLid are both 6, so the lids of neighbouring tiles meet level.
  for (int x = 0; x < 32; ++x) {
    const int lid = kLid[static_cast<std::size_t>(x)];
    for (int y = 0; y < 32; ++y) {
      Colour colour = kEarth;
      // The tests run from top to bottom, so each needs only its lower limit. With a lid of 5,
      // rows 1 to 3 are grass, 4 its shade, 5 its dark edge, 6 and 7 shaded earth, and plain earth
      // starts at 8.
      if (y == 0) {
        colour = dither(x, y, kGrassLight, kGrassTip, 0.4);
      } else if (y < lid - 1) {
        colour = dither(x, y, kGrass, kGrassLight, y == 1 ? 0.6 : 0.12);
      } else if (y == lid - 1) {
        colour = kGrassShade;
      } else if (y == lid) {
        colour = kGrassDark;
      } else if (y <= lid + 2) {
        colour = kEarthShade;
      } else if (y < 17) {
        colour = dither(x, y, kEarth, kEarthLight, y >= 12 && y <= 14 ? 0.35 : 0.0);
      } else if (y < 30) {
        // Darkens gradually, from 0 at row 17 to 0.75 at row 29.
        colour = dither(x, y, kEarth, kEarthShade, (y - 17) / 16.0);
      } else {
        colour = dither(x, y, kEarthShade, kEarthDark, y == 31 ? 0.7 : 0.2);
      }
      canvas.set(x, y, colour);
    }
  }
  struct Pebble {
    double x, y, rx, ry;
  };
  // Each pebble is a shadow to the lower right, a body, and a smaller lit face to the upper left.
  // They keep clear of the left and right edges, where the tile's seam would cut them; the radii
  // must stay above 0.6 for the lit face.
  for (const Pebble& pebble : {Pebble{7.0, 17.0, 2.6, 1.8}, Pebble{22.5, 13.5, 1.8, 1.4}, Pebble{25.5, 24.5, 2.9, 2.0},
                               Pebble{12.0, 26.5, 1.7, 1.3}, Pebble{17.5, 20.5, 1.2, 1.0}}) {
    canvas.fillEllipse(pebble.x + 0.7, pebble.y + 0.7, pebble.rx, pebble.ry, kEarthDark);
    canvas.fillEllipse(pebble.x, pebble.y, pebble.rx, pebble.ry, kPebbleShade);
    canvas.fillEllipse(pebble.x - 0.4, pebble.y - 0.4, pebble.rx - 0.6, pebble.ry - 0.6, kPebble);
  }
  for (const auto& [x, y] :
       std::array<std::pair<int, int>, 6>{{{3, 23}, {14, 14}, {29, 17}, {20, 28}, {5, 29}, {28, 11}}}) {
    canvas.set(x, y, kEarthDark);
    canvas.set(x + 1, y, kEarthShade);
  }
  return canvas;
}

Canvas paintGrass() {
  Canvas canvas(32, 32, kKey);
  paintClumpBase(canvas, 0, 31, 4);
  // A blade on every column, the back row darker, heights and leanings scattered.
  for (int x = 0; x < 32; ++x) {
    // Plain arithmetic on the column scatters the blades, yet gives the same picture on every run.
    // Heights range from 5 to 16 and leanings from -2 to 2; column 3 gets height 5 + 5 + 3 = 13
    // and lean 2.
    const int height = 5 + (x * 37 + 11) % 9 + (x % 3 == 0 ? 3 : 0);
    const int lean = (x * 13) % 5 - 2;
    paintBlade(canvas, Blade{x, height, lean});
  }
  for (int x = 1; x < 32; x += 4) canvas.set(x, 27, kGrassDark);
  canvas.line(6, 30, 7, 22, kGrassShade);
  paintFlower(canvas, 8, 21);
  paintFlower(canvas, 24, 24);
  return canvas;
}

Canvas paintGrassRight() {
  Canvas canvas(32, 32, kKey);
  // The clump thins out to the right, and its last blades lean out over the edge.
  paintClumpBase(canvas, 0, 18, 4);
  paintClumpBase(canvas, 19, 23, 3);
  paintClumpBase(canvas, 24, 26, 2);
  paintClumpBase(canvas, 27, 28, 1);
  for (int x = 0; x < 27; ++x) {
    // Blades lose one pixel of height for every two columns past 14. Up to column 15 heights and
    // leanings equal those of paintGrass, so the two pictures match there.
    const int fade = x < 14 ? 0 : (x - 14) / 2;
    // The floor of 2 matters: column 26 would come to 6 - 6 = 0, and paintBlade divides by the
    // height.
    const int height = std::max(5 + (x * 37 + 11) % 9 + (x % 3 == 0 ? 3 : 0) - fade, 2);
    const int lean = x < 16 ? (x * 13) % 5 - 2 : 1 + (x - 16) / 3;
    paintBlade(canvas, Blade{x, height, lean});
  }
  for (int x = 1; x < 20; x += 4) canvas.set(x, 27, kGrassDark);
  paintFlower(canvas, 12, 20);
  return canvas;
}

// Any frame other than 0 gives the turned coin.
Canvas paintCoin(int frame) {
  Canvas canvas(32, 32, kKey);
  if (frame == 0) {
    paintBall(canvas, 16.0, 16.0, 10.5, 10.5, kGoldLight, kGold, kGoldShade, kGoldDark);
    // A raised inner ring: bright on the lower right, shaded on the upper left.
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const double dx = x + 0.5 - 16.0;
        const double dy = y + 0.5 - 16.0;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance > 7.0 && distance <= 8.0) canvas.set(x, y, dx + dy < 0 ? kGoldShade : kGoldLight);
      }
    }
    std::vector<Point> star;
    // Ten corners, 36 degrees apart and alternating between an outer and an inner radius, make a
    // five-pointed star. The first angle is -90 degrees, which is straight up because y grows
    // downward: corner 0 lies at (16, 10.7).
    for (int corner = 0; corner < 10; ++corner) {
      const double angle = -1.5707963 + corner * 0.6283185;
      const double radius = corner % 2 == 0 ? 5.6 : 2.4;
      star.push_back({16.0 + radius * std::cos(angle), 16.3 + radius * std::sin(angle)});
    }
    std::vector<Point> shadow = star;
    for (Point& point : shadow) {
      point.x += 1.0;
      point.y += 1.0;
    }
    canvas.fillPolygon(shadow, kGoldDark);
    canvas.fillPolygon(star, kGoldLight);
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{9, 9}, {10, 8}, {8, 10}, {11, 8}}}) {
      canvas.set(x, y, kGoldShine);
    }
  } else {
    // The gold face shares its left edge, 11.9, with the dark ellipse but ends at 18.5 instead of
    // 21.1. What remains on the right reads as the coin's thickness.
    canvas.fillEllipse(16.5, 16.0, 4.6, 10.5, kGoldDark);
    canvas.fillEllipse(16.9, 16.0, 3.6, 10.0, kGoldShade);
    canvas.fillEllipse(15.2, 16.0, 3.3, 10.2, kGold);
    canvas.line(14, 8, 14, 23, kGoldLight);
    canvas.line(13, 10, 13, 13, kGoldShine);
  }
  canvas.outline(kGoldInk);
  return canvas;
}

Canvas paintCursor() {
  // The drawing has 22 rows, so the last two of the canvas stay keyed. Its ink border is part of
  // the rows, so no outline() follows.
  Canvas canvas(16, 24, kKey);
  paintFromRows(canvas, 0, 0,
                {
                    // clang-format off
                    "#...............",
                    "##..............",
                    "#w#.............",
                    "#ww#............",
                    "#wwy#...........",
                    "#wwyy#..........",
                    "#wwyyy#.........",
                    "#wwyyyy#........",
                    "#wwyyyyy#.......",
                    "#wwyyyyyy#......",
                    "#wwyyyyyyy#.....",
                    "#wwyyyyyyyy#....",
                    "#wwyyyyyyyyy#...",
                    "#wwyyyyyyoooo#..",
                    "#wwyyyoyyo####..",
                    "#wyyo##oyyo#....",
                    "#wyo#..#oyyo#...",
                    "#yo#...#oyyo#...",
                    "#o#.....#oyyo#..",
                    "##......#oyyo#..",
                    "#........#oo#...",
                    "..........##....",
                    // clang-format on
                },
                {{'#', kInk}, {'w', kGoldShine}, {'y', kGoldLight}, {'o', kGoldShade}});
  return canvas;
}

Canvas paintBannerFrame() {
  const int width = kBannerWidth;
  const int height = kBannerHeight;
  Canvas canvas(width, height, kKey);
  // Nested shapes, each leaving a rim of the one before: 1 pixel of ink, 1 of dark wood, 5 of
  // wood, then 1 and 2 of gold around the parchment.
  canvas.fillRoundRect(0, 0, width, height, 18, kInk);
  canvas.fillRoundRect(1, 1, width - 2, height - 2, 17, kWoodDark);
  canvas.fillRoundRect(2, 2, width - 4, height - 4, 16, kWood);
  // Wood grain: a few light and dark streaks along the rim.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // Touches only plain wood, so the ink and the keyed corners survive. The grain also runs
      // across the middle, which the gold and parchment then cover; it has to be done before them.
      if (canvas.get(x, y) != kWood) continue;
      const int grain = (x * 7 + y * 13 + (x / 23) * 5) % 29;
      if (grain == 0) canvas.set(x, y, kWoodLight);
      if (grain == 14) canvas.set(x, y, kWoodDark);
    }
  }
  canvas.fillRoundRect(7, 7, width - 14, height - 14, 12, kGoldDark);
  canvas.fillRoundRect(8, 8, width - 16, height - 16, 11, kGold);
  canvas.fillRoundRect(10, 10, width - 20, height - 20, 9, kParchmentShade);
  // A calm parchment inside, a touch darker towards its edges.
  for (int y = 11; y < height - 11; ++y) {
    for (int x = 11; x < width - 11; ++x) {
      if (canvas.get(x, y) != kParchmentShade) continue;
      // Distance to the nearest side of the inner area, 0 in its outermost pixels. Three pixels
      // in, the parchment's share is 3 / 5 = 0.6, and from five pixels on it is at least 1.
      const int edge = std::min({x - 11, width - 12 - x, y - 11, height - 12 - y});
      canvas.set(x, y, dither(x, y, kParchmentShade, kParchment, edge / 5.0));
    }
  }
  // Tromml's portrait in a round grassy medallion on the left, clear of the text.
  canvas.fillCircle(56.0, 50.0, 36.0, kGoldDark);
  canvas.fillCircle(56.0, 50.0, 35.0, kGold);
  canvas.fillCircle(56.0, 50.0, 32.0, kGoldDark);
  for (int y = 16; y < 84; ++y) {
    for (int x = 22; x < 91; ++x) {
      const double dx = x + 0.5 - 56.0;
      const double dy = y + 0.5 - 50.0;
      // Compares squares to avoid the root. Radius 31 inside the circle of 32 leaves a thin dark
      // gold ring.
      if (dx * dx + dy * dy > 31.0 * 31.0) continue;
      const Colour sky = mix(kSkyTop, kSkyHorizon, (y - 18) / 50.0);
      canvas.set(x, y, y > 66 ? dither(x, y, kGrass, kGrassShade, (y - 66) / 20.0) : sky);
    }
  }
  // At twice its size the portrait spans columns 24 to 87, centred on 56 like the medallion.
  canvas.blit(paintTromml(Facing::Front), 24, 14, 2);
  for (const auto& [x, y] :
       std::array<std::pair<int, int>, 4>{{{16, 16}, {width - 17, 16}, {16, height - 17}, {width - 17, height - 17}}}) {
    canvas.fillCircle(x + 0.5, y + 0.5, 3.0, kGoldDark);
    canvas.fillCircle(x, y, 2.0, kGoldLight);
  }
  return canvas;
}

}  // namespace tromml::tools::art
