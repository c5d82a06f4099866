// The palette of the default game's pictures: one warm, friendly set of colours
// shared by the character, the landscape tiles, the coin, the banner and the menu
// picture, so that everything looks like it belongs to the same little world.
#pragma once

#include "art_canvas.h"

namespace tromml::tools::art::palette {

// Outlines: a soft dark plum instead of pure black (black is the game's background).
inline constexpr Colour kInk = rgb(42, 26, 46);

// Tromml, the round blue hero.
inline constexpr Colour kBodyLight = rgb(168, 228, 255);
inline constexpr Colour kBody = rgb(88, 184, 240);
inline constexpr Colour kBodyShade = rgb(58, 134, 200);
inline constexpr Colour kBodyDark = rgb(44, 94, 158);
inline constexpr Colour kEyeWhite = rgb(255, 255, 255);
inline constexpr Colour kEyeShade = rgb(206, 222, 240);
inline constexpr Colour kPupil = rgb(30, 20, 50);
inline constexpr Colour kCheek = rgb(255, 143, 168);
inline constexpr Colour kMouth = rgb(120, 30, 60);
inline constexpr Colour kFoot = rgb(245, 154, 58);
inline constexpr Colour kFootShade = rgb(200, 104, 42);

// Earth and grass.
inline constexpr Colour kEarthLight = rgb(192, 122, 68);
inline constexpr Colour kEarth = rgb(154, 91, 50);
inline constexpr Colour kEarthShade = rgb(110, 59, 34);
inline constexpr Colour kEarthDark = rgb(78, 40, 24);
inline constexpr Colour kPebble = rgb(217, 176, 128);
inline constexpr Colour kPebbleShade = rgb(150, 112, 80);
inline constexpr Colour kGrassTip = rgb(190, 240, 110);
inline constexpr Colour kGrassLight = rgb(155, 227, 90);
inline constexpr Colour kGrass = rgb(92, 194, 60);
inline constexpr Colour kGrassShade = rgb(47, 138, 46);
inline constexpr Colour kGrassDark = rgb(31, 94, 42);
inline constexpr Colour kPetal = rgb(255, 250, 235);
inline constexpr Colour kBlossom = rgb(255, 214, 64);

// Gold.
inline constexpr Colour kGoldShine = rgb(255, 252, 214);
inline constexpr Colour kGoldLight = rgb(255, 236, 128);
inline constexpr Colour kGold = rgb(255, 201, 40);
inline constexpr Colour kGoldShade = rgb(224, 150, 26);
inline constexpr Colour kGoldDark = rgb(168, 98, 14);
inline constexpr Colour kGoldInk = rgb(90, 50, 8);

// Wood and parchment of the banner and the sign post.
inline constexpr Colour kWoodLight = rgb(176, 112, 60);
inline constexpr Colour kWood = rgb(132, 80, 40);
inline constexpr Colour kWoodDark = rgb(90, 52, 24);
inline constexpr Colour kParchment = rgb(255, 243, 214);
inline constexpr Colour kParchmentShade = rgb(246, 226, 184);

// Sky and far landscape of the menu picture.
inline constexpr Colour kSkyTop = rgb(78, 150, 226);
inline constexpr Colour kSkyHorizon = rgb(196, 232, 255);
inline constexpr Colour kCloud = rgb(255, 255, 255);
inline constexpr Colour kCloudShade = rgb(214, 232, 250);
inline constexpr Colour kSun = rgb(255, 240, 150);
inline constexpr Colour kHillFar = rgb(140, 196, 170);
inline constexpr Colour kHillMid = rgb(110, 190, 96);

}  // namespace tromml::tools::art::palette
