// The default game's pictures and sounds: one row each, the one place their names and files
// are written. The game asks the registry for the names below; artgen paints or synthesises
// each file and writes the resource list (data/ressources.txt) from the rows; the build runs
// artgen into the runtime folder. Header-only, so the tools include it as the game does.
#pragma once

namespace tromml::resources {

// The names the game asks the registry for.
namespace asset {
inline constexpr const char* kMainScreen = "mainscreen";
inline constexpr const char* kCursor = "cursor";
inline constexpr const char* kPlayerFront = "stromml";
inline constexpr const char* kPlayerLeft = "ltromml";
inline constexpr const char* kPlayerRight = "rtromml";
inline constexpr const char* kGround = "boden1";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kGrass = "grass";
inline constexpr const char* kGrassRight = "grassr";
inline constexpr const char* kBannerFrame = "blankframe";
inline constexpr const char* kEat = "eat";
inline constexpr const char* kFinish = "finish";
}  // namespace asset

// The files in data/ they are made from, which artgen paints or synthesises by these names.
namespace file {
inline constexpr const char* kMainScreen = "mainscreen.jpg";
inline constexpr const char* kCursor = "cursor.png";
inline constexpr const char* kPlayerFront = "stromml.bmp";
inline constexpr const char* kPlayerLeft = "ltromml.bmp";
inline constexpr const char* kPlayerRight = "rtromml.bmp";
inline constexpr const char* kGround = "boden1.tiff";
inline constexpr const char* kCoin = "coin1.png";
inline constexpr const char* kCoinSecond = "coin2.bmp";
inline constexpr const char* kGrass = "grass.png";
inline constexpr const char* kGrassRight = "grassr.png";
inline constexpr const char* kBannerFrame = "blankframe.tiff";
inline constexpr const char* kEat = "eat.wav";
inline constexpr const char* kFinish = "finish.wav";
}  // namespace file

// One line of the resource list, with the comment written above it.
struct DefaultAsset {
  const char* comment;     // comment lines before the line ("" for none), each ending in a line end
  const char* kind;        // the line's kind word
  const char* name;        // the name the game asks for
  const char* file;        // the file in data/
  const char* secondFile;  // an animated picture's second frame, "" for none
  int frameMs;             // an animated picture's milliseconds per frame
};

// The list's own comment, written at its top.
inline constexpr const char* kDefaultAssetsHeader =
    "// Pictures and sounds of the default game, made by tools/artgen at build time.\n"
    "// Each line binds a name to a file: a kind word and the name, then the path.\n"
    "// Keyed pictures (\"transsprite\") leave out their magenta pixels when drawn.\n"
    "// The coin spins: its second frame follows, then the milliseconds per frame.\n"
    "// The first PNG, JPEG and TIFF path of the list switches its decoder on, so the\n"
    "// coin's second frame is a BMP, which always decodes.\n";

// clang-format off
inline constexpr DefaultAsset kDefaultAssets[] = {
    {"// Main menu: the background, drawn opaque, and the mouse pointer.\n",
                                              "sprite",          asset::kMainScreen,    file::kMainScreen,   "",                 0},
    {"",                                      "transsprite",     asset::kCursor,        file::kCursor,       "",                 0},
    {"// Tromml from the front, facing left and facing right.\n",
                                              "transsprite",     asset::kPlayerFront,   file::kPlayerFront,  "",                 0},
    {"",                                      "transsprite",     asset::kPlayerLeft,    file::kPlayerLeft,   "",                 0},
    {"",                                      "transsprite",     asset::kPlayerRight,   file::kPlayerRight,  "",                 0},
    {"// The level: ground, coins and grass.\n",
                                              "transsprite",     asset::kGround,        file::kGround,       "",                 0},
    {"",                                      "transspriteanim", asset::kCoin,          file::kCoin,         file::kCoinSecond,  200},
    {"",                                      "transsprite",     asset::kGrass,         file::kGrass,        "",                 0},
    {"",                                      "transsprite",     asset::kGrassRight,    file::kGrassRight,   "",                 0},
    {"// The frame of the banner messages.\n",
                                              "transsprite",     asset::kBannerFrame,   file::kBannerFrame,  "",                 0},
    {"// Sounds: a coin collected, a level done.\n",
                                              "sound",           asset::kEat,           file::kEat,          "",                 0},
    {"",                                      "sound",           asset::kFinish,        file::kFinish,       "",                 0},
};
// clang-format on

}  // namespace tromml::resources
