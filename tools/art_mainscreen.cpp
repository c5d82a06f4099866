// The main-menu background, painted back to front: sky, sun, clouds, far and near
// hills with little trees, a wooden sign board behind the menu buttons, the lettered
// title, the ground, grass, coins and Tromml himself.
#include "art_mainscreen.h"

#include <cmath>
#include <string>

#include "art_palette.h"
#include "art_sprites.h"

namespace tromml::tools::art {
namespace {

using namespace palette;

constexpr int kWidth = kMainScreenWidth;
constexpr int kHeight = kMainScreenHeight;
constexpr int kGroundTop = 536;  // two rows of ground tiles at the bottom

// Sky from deep blue to pale at the horizon, in eight bands with dithered seams.
void paintSky(Canvas& canvas) {
  constexpr int kBands = 8;
  constexpr double kHorizon = 440.0;
  for (int y = 0; y < kHeight; ++y) {
    // The position runs from 0 at the top to 7 at the horizon and stays there below it; its whole
    // part picks the band. Row 220 gives 3.5: band 3, halfway down.
    const double position = std::min(y / kHorizon, 1.0) * (kBands - 1);
    const int band = static_cast<int>(position);
    const double within = position - band;
    const Colour upper = mix(kSkyTop, kSkyHorizon, static_cast<double>(band) / (kBands - 1));
    // The last band has no successor, so the index is held at 7; from the horizon down both
    // colours are equal and the dither changes nothing.
    const Colour lower = mix(kSkyTop, kSkyHorizon, static_cast<double>(std::min(band + 1, kBands - 1)) / (kBands - 1));
    // The strength is zero or negative in a band's upper half and nears 1 at its lower edge, which
    // gathers the mixing at the seam: row 220 gives 0, row 251 about 0.99.
    for (int x = 0; x < kWidth; ++x) canvas.set(x, y, dither(x, y, upper, lower, (within - 0.5) * 2.0));
  }
}

// Needs the sky painted first, because the halo blends with the pixels already there. The glow
// reaches 60 pixels from the centre, and rows from 300 down are not scanned.
void paintSun(Canvas& canvas, double cx, double cy) {
  for (int y = 0; y < kHeight / 2; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const Colour sky = canvas.get(x, y);
      if (distance <= 34.0) {
        canvas.set(x, y, distance > 30.0 ? kGoldLight : kSun);
      } else if (distance <= 46.0) {
        canvas.set(x, y, mix(sky, kSun, 0.45));
      } else if (distance <= 60.0) {
        canvas.set(x, y, dither(x, y, sky, mix(sky, kSun, 0.45), 0.5));
      }
    }
  }
}

// A puffy cloud: overlapping round puffs, the biggest in the middle, over a flat
// bottom, shaded underneath.
void paintCloud(Canvas& canvas, int left, int baseline, int width) {
  const int height = width / 3 + 20;
  Canvas cloud(width + 8, height + 8, kKey);
  const double bottom = height;
  // The minimum of three keeps the divisor puffs - 1 above zero and gives the cloud a middle: a
  // width of 80 would otherwise make two puffs, while 190 makes four.
  const int puffs = std::max(width / 40, 3);
  for (int i = 0; i < puffs; ++i) {
    const double along = static_cast<double>(i) / (puffs - 1);
    const double x = 4.0 + width * (0.12 + 0.76 * along);
    const double radius = height * (0.32 + 0.3 * std::sin(along * 3.14159) + 0.06 * std::sin(i * 2.7));
    cloud.fillCircle(x, bottom - radius * 0.75, radius, kCloud);
  }
  cloud.fillRoundRect(4, static_cast<int>(bottom) - 16, width, 16, 8, kCloud);
  // The puffs are centred three quarters of a radius above the bottom, so they bulge below it;
  // clearing back to the key cuts them flat.
  cloud.fillRect(0, static_cast<int>(bottom), cloud.width(), cloud.height(), kKey);
  for (int y = 0; y < cloud.height(); ++y) {
    for (int x = 0; x < cloud.width(); ++x) {
      if (cloud.get(x, y) != kCloud) continue;
      // Neighbours are compared with the key, which shading never writes, so recolouring in place
      // cannot change a later pixel's result. Beyond the canvas edges the key is read too, which
      // counts as open air.
      if (y > bottom - 5) {
        cloud.set(x, y, kCloudShade);
      } else if (cloud.get(x + 3, y + 4) == kKey || cloud.get(x, y + 5) == kKey || y > bottom - 10) {
        cloud.set(x, y, dither(x, y, kCloud, kCloudShade, 0.5));
      }
    }
  }
  canvas.blit(cloud, left, baseline - static_cast<int>(bottom));
}

// Rolling hills: everything below a wavy skyline, with a lighter rim on top.
template <typename Skyline>
void paintHills(Canvas& canvas, Skyline skyline, Colour body, Colour rim, Colour shade) {
  for (int x = 0; x < kWidth; ++x) {
    const int top = static_cast<int>(std::lround(skyline(static_cast<double>(x))));
    for (int y = std::max(top, 0); y < kHeight; ++y) {
      Colour colour = body;
      if (y - top < 2) {
        colour = rim;
      } else if (y - top < 5) {
        colour = dither(x, y, rim, body, 0.5);
      } else {
        // Shading starts 30 rows below the skyline and is complete at 110: a depth of 70 gives a
        // strength of 0.5.
        colour = dither(x, y, body, shade, (y - top - 30) / 80.0);
      }
      canvas.set(x, y, colour);
    }
  }
}

void paintTree(Canvas& canvas, int x, int groundY, int size) {
  canvas.fillRect(x - 2, groundY - size, 4, size, kWoodDark);
  const double crownY = groundY - size - size * 0.35;
  canvas.fillCircle(x + 1.0, crownY + 1.5, size * 0.62, kGrassDark);
  canvas.fillCircle(x, crownY, size * 0.6, kGrassShade);
  canvas.fillCircle(x - size * 0.18, crownY - size * 0.18, size * 0.34, kGrass);
}

// A wooden board standing on two posts; the menu buttons come to lie on it.
void paintSignBoard(Canvas& canvas) {
  const int left = kButtonColumnLeft - 14;
  const int right = kButtonColumnRight + 14;
  const int top = kButtonColumnTop - 14;
  const int bottom = kButtonColumnBottom + 14;
  // The posts start four rows behind the board, which is painted over them afterwards, and run six
  // rows past the ground line, so no gap shows at either end.
  for (const int postX : {left + 24, right - 36}) {
    canvas.fillRect(postX, bottom - 4, 12, kGroundTop - bottom + 10, kWoodDark);
    canvas.fillRect(postX + 2, bottom - 4, 7, kGroundTop - bottom + 10, kWood);
    canvas.fillRect(postX + 3, bottom - 4, 2, kGroundTop - bottom + 10, kWoodLight);
  }
  canvas.fillRoundRect(left - 2, top - 2, right - left + 4, bottom - top + 4, 10, kInk);
  canvas.fillRoundRect(left, top, right - left, bottom - top, 8, kWoodDark);
  canvas.fillRoundRect(left + 3, top + 3, right - left - 6, bottom - top - 6, 6, kWood);
  for (int y = top + 4; y < bottom - 4; ++y) {
    for (int x = left + 4; x < right - 4; ++x) {
      if (canvas.get(x, y) != kWood) continue;
      if ((y - top) % 34 == 0) canvas.set(x, y, kWoodDark);  // the planks' seams
      // A fixed formula, so the grain is the same on each run: along a row, two pixels in 37 are
      // light, and the row terms shift them sideways.
      const int grain = (x * 5 + y * 17 + (y / 34) * 11) % 37;
      if (grain == 0 || grain == 1) canvas.set(x, y, kWoodLight);
    }
  }
  for (const int nailY : {top + 8, bottom - 10}) {
    for (const int nailX : {left + 8, right - 10}) {
      canvas.fillRect(nailX, nailY, 2, 2, kGoldLight);
      canvas.set(nailX + 1, nailY + 1, kGoldDark);
    }
  }
}

// Bold letters of the title, two cells per stroke, seven cells wide and eight high.
constexpr int kTitleColumns = 7;
constexpr int kTitleRows = 8;

// The tables are static, so the returned pointer outlives the call. Rows must hold kTitleColumns
// characters, as titleCell indexes them by that bound; other letters give null, which it reads as
// empty.
const char* const* titleGlyph(char letter) {
  static const char* const kT[kTitleRows] = {"#######", "#######", "..###..", "..###..",
                                             "..###..", "..###..", "..###..", "..###.."};
  static const char* const kR[kTitleRows] = {"######.", "#######", "##...##", "##...##",
                                             "######.", "#####..", "##.###.", "##..###"};
  static const char* const kO[kTitleRows] = {".#####.", "#######", "##...##", "##...##",
                                             "##...##", "##...##", "#######", ".#####."};
  static const char* const kM[kTitleRows] = {"##...##", "###.###", "#######", "##.#.##",
                                             "##...##", "##...##", "##...##", "##...##"};
  static const char* const kL[kTitleRows] = {"##.....", "##.....", "##.....", "##.....",
                                             "##.....", "##.....", "#######", "#######"};
  switch (letter) {
    case 'T':
      return kT;
    case 'R':
      return kR;
    case 'O':
      return kO;
    case 'M':
      return kM;
    case 'L':
      return kL;
    default:
      return nullptr;
  }
}

bool titleCell(const char* const* glyph, int column, int row) {
  if (glyph == nullptr || column < 0 || row < 0 || column >= kTitleColumns || row >= kTitleRows) return false;
  return glyph[row][column] == '#';
}

// Golden title letters with rounded outer corners, an ink outline and a drop shadow.
void paintTitle(Canvas& canvas, const std::string& title, int scale) {
  const int pad = 8;
  // One empty column separates the letters and is dropped after the last: six letters at scale 10
  // need 6 * 80 - 10 + 16 = 486 pixels. The padding of 8 has room for the four outline pixels.
  const int advance = (kTitleColumns + 1) * scale;
  Canvas letters(static_cast<int>(title.size()) * advance - scale + 2 * pad, kTitleRows * scale + 2 * pad, kKey);
  const double radius = scale * 0.5;
  for (std::size_t index = 0; index < title.size(); ++index) {
    const char* const* glyph = titleGlyph(title[index]);
    const int left = pad + static_cast<int>(index) * advance;
    for (int row = 0; row < kTitleRows; ++row) {
      for (int column = 0; column < kTitleColumns; ++column) {
        if (!titleCell(glyph, column, row)) continue;
        for (int y = 0; y < scale; ++y) {
          for (int x = 0; x < scale; ++x) {
            // Cut the cell's corner round where both neighbours towards it are empty.
            const int stepX = 2 * x < scale ? -1 : 1;
            const int stepY = 2 * y < scale ? -1 : 1;
            // Scale 10 gives a radius of 5: at an outer corner, pixel (0, 0) has dx = dy = 4.5,
            // and 40.5 > 25 cuts it, while (1, 1) gives 24.5 and stays.
            if (!titleCell(glyph, column + stepX, row) && !titleCell(glyph, column, row + stepY)) {
              const double dx = stepX < 0 ? radius - (x + 0.5) : (x + 0.5) - (scale - radius);
              const double dy = stepY < 0 ? radius - (y + 0.5) : (y + 0.5) - (scale - radius);
              if (dx > 0.0 && dy > 0.0 && dx * dx + dy * dy > radius * radius) continue;
            }
            const int px = left + column * scale + x;
            const int py = pad + row * scale + y;
            // Measured over the whole letter, not the cell, so the gradient runs unbroken from top
            // to foot. Later tests override earlier ones: at scale 10 the shine replaces rows 12
            // to 15.
            const double height = static_cast<double>(row * scale + y) / (kTitleRows * scale);
            Colour colour = dither(px, py, kGoldLight, kGold, (height - 0.15) * 3.0);
            if (height > 0.55) colour = dither(px, py, kGold, kGoldShade, (height - 0.55) * 3.0);
            if (height >= 0.14 && height < 0.19) colour = kGoldShine;
            letters.set(px, py, colour);
          }
        }
      }
    }
  }
  // An outline treats the one before it as part of the shape, so the call order sets the rings:
  // one of dark gold inside, then three of ink.
  letters.outline(kGoldDark);
  for (int pass = 0; pass < 3; ++pass) letters.outline(kInk, pass > 0);

  const int x = (kWidth - letters.width()) / 2;
  const int y = 14;
  // The shadow goes down before the letters so that they cover it. It darkens a canvas pixel just
  // once, since a second blend would leave darker blotches.
  for (int row = 0; row < letters.height(); ++row) {
    for (int column = 0; column < letters.width(); ++column) {
      if (letters.get(column, row) == kKey) continue;
      const int sx = x + column + 6;
      const int sy = y + row + 7;
      canvas.set(sx, sy, mix(canvas.get(sx, sy), kInk, 0.35));
    }
  }
  canvas.blit(letters, x, y);
}

}  // namespace

Canvas paintMainScreen() {
  Canvas canvas(kWidth, kHeight, kSkyHorizon);
  paintSky(canvas);
  paintSun(canvas, 732.0, 72.0);
  paintCloud(canvas, 18, 222, 190);
  paintCloud(canvas, 560, 232, 150);
  paintCloud(canvas, 690, 322, 90);
  paintCloud(canvas, 40, 360, 80);

  paintHills(
      canvas, [](double x) { return 372.0 + 22.0 * std::sin(x / 95.0) + 12.0 * std::sin(x / 41.0 + 1.0); }, kHillFar,
      mix(kHillFar, kSkyHorizon, 0.5), mix(kHillFar, kSkyTop, 0.35));
  for (const int x : {40, 110, 470, 530, 600, 760}) {
    // Repeats the skyline formula above and must change with it, or the trees float or sink. At x
    // = 40 it gives 392, and the added 6 plants the trunk at 398, inside the hill.
    const int ground = static_cast<int>(372.0 + 22.0 * std::sin(x / 95.0) + 12.0 * std::sin(x / 41.0 + 1.0));
    paintTree(canvas, x, ground + 6, 12);
  }
  paintHills(
      canvas, [](double x) { return 450.0 + 26.0 * std::sin(x / 130.0 + 2.0) + 8.0 * std::sin(x / 33.0); }, kHillMid,
      kGrassLight, kGrassShade);
  for (const int x : {180, 236, 640, 700}) {
    const int ground = static_cast<int>(450.0 + 26.0 * std::sin(x / 130.0 + 2.0) + 8.0 * std::sin(x / 33.0));
    paintTree(canvas, x, ground + 8, 20);
  }

  paintSignBoard(canvas);
  paintTitle(canvas, "TROMML", 10);

  const Canvas ground = paintGround();
  const Canvas grass = paintGrass();
  for (int x = 0; x < kWidth; x += 32) {
    canvas.blit(ground, x, kGroundTop);
    canvas.blit(ground, x, kGroundTop + 32);
    // Grass covers 0 to 255 and resumes at 480; the end piece at 256 closes the left strip,
    // leaving bare ground around the sign posts.
    if (x < 256 || x > 470) canvas.blit(grass, x, kGroundTop - 32);
  }
  canvas.blit(paintGrassRight(), 256, kGroundTop - 32);

  // A 32-pixel sprite becomes 128 rows high here; starting 124 above the ground line sets its last
  // four rows into the ground.
  canvas.blit(paintTromml(Facing::Right), 90, kGroundTop - 124, 4);
  const Canvas coin = paintCoin(0);
  const Canvas coinTurned = paintCoin(1);
  // Half a sine wave lifts the coins into an arc: their tops lie at 400, 372, 360, 372 and 400.
  for (int i = 0; i < 5; ++i) {
    const int x = 500 + i * 56;
    const int y = 400 - static_cast<int>(std::lround(40.0 * std::sin(i * 0.785)));
    canvas.blit(i % 2 == 0 ? coin : coinTurned, x, y, 2);
  }
  return canvas;
}

}  // namespace tromml::tools::art
