// The default game's pictures and sounds as artgen makes them: the files decode with the
// game's own decoders to exactly the painted pixels, the resource list names exactly
// these files, and the pictures have the shapes the game relies on (solid ground, a
// cursor tip at the top-left pixel, a calm place in the banner for the title).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "game/level_format.h"
#include "platform/image_decode.h"
#include "platform/wave.h"
#include "support/file_contents.h"
#include "tools/art_files.h"
#include "tools/art_icon.h"
#include "tools/art_mainscreen.h"
#include "tools/art_sounds.h"
#include "tools/art_sprites.h"

namespace tromml::tools::art {
namespace {

using tromml::testing::contentBytes;

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tromml-art-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

int countKeyPixels(const Canvas& canvas) {
  int keys = 0;
  for (const Colour pixel : canvas.picture().pixels) keys += pixel == kKey ? 1 : 0;
  return keys;
}

// A colour close to magenta but not magenta would show as a pink fringe around a
// keyed picture.
bool nearlyKey(Colour pixel) {
  const int red = static_cast<int>(pixel >> 16 & 0xFF);
  const int green = static_cast<int>(pixel >> 8 & 0xFF);
  const int blue = static_cast<int>(pixel & 0xFF);
  return pixel != kKey && red > 200 && blue > 200 && green < 80;
}

TEST(ArtFiles, EveryPictureDecodesWithTheGamesDecodersAsPaintedAndEverySoundPlays) {
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  ASSERT_TRUE(writeGameFiles(folder.path.string()));

  struct Expected {
    const char* file;
    Canvas painted;
    bool lossless;
  };
  const std::vector<Expected> pictures = {
      {"mainscreen.jpg", paintMainScreen(), false},
      {"cursor.png", paintCursor(), true},
      {"stromml.bmp", paintTromml(Facing::Front), true},
      {"ltromml.bmp", paintTromml(Facing::Left), true},
      {"rtromml.bmp", paintTromml(Facing::Right), true},
      {"boden1.tiff", paintGround(), true},
      {"coin1.png", paintCoin(0), true},
      {"coin2.bmp", paintCoin(1), true},
      {"grass.png", paintGrass(), true},
      {"grassr.png", paintGrassRight(), true},
      {"blankframe.tiff", paintBannerFrame(), true},
  };
  const platform::DecoderSet all{true, true, true};
  for (const Expected& expected : pictures) {
    SCOPED_TRACE(expected.file);
    const auto image = platform::decodeImage(contentBytes(folder.path / expected.file), all);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, expected.painted.width());
    ASSERT_EQ(image->height, expected.painted.height());
    if (expected.lossless) {
      EXPECT_EQ(image->pixels, expected.painted.picture().pixels);
    } else {
      long long error = 0;
      for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        for (const int shift : {0, 8, 16}) {
          error += std::abs(static_cast<int>(image->pixels[i] >> shift & 0xFF) -
                            static_cast<int>(expected.painted.picture().pixels[i] >> shift & 0xFF));
        }
      }
      EXPECT_LT(error / static_cast<long long>(image->pixels.size() * 3), 6);
    }
  }
  for (const char* sound : {"eat.wav", "finish.wav"}) {
    SCOPED_TRACE(sound);
    EXPECT_TRUE(platform::isPlayableWave(contentBytes(folder.path / sound)));
  }
}

TEST(ArtFiles, AFolderThatCannotBeWrittenFailsTheRun) {
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  EXPECT_FALSE(writeGameFiles((folder.path / "missing").string()));
}

// The resource list artgen writes binds all twelve names the game asks for, each to a file
// artgen writes, and names every file it writes; the game's loader reads it as such.
TEST(ArtFiles, TheResourceListBindsEveryNameToAFileArtgenWrites) {
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  ASSERT_TRUE(writeGameFiles(folder.path.string()));
  std::ifstream in(folder.path / kResourceListName);
  ASSERT_TRUE(in.good());
  const std::vector<std::string> written = gameFileNames();
  std::set<std::string> names;
  std::set<std::string> used;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    std::istringstream fields(line);
    std::string head;
    std::string path;
    std::string secondFrame;
    fields >> head >> path >> secondFrame;
    names.insert(head.substr(head.find(':') + 1));
    for (const std::string& file : {path, secondFrame}) {
      if (file.empty() || !std::isalpha(static_cast<unsigned char>(file.back()))) continue;
      ASSERT_EQ(file.rfind("./data/", 0), 0u) << line;
      used.insert(file.substr(7));
      EXPECT_TRUE(std::filesystem::is_regular_file(folder.path / file.substr(7))) << file;
    }
  }
  EXPECT_EQ(names, (std::set<std::string>{"mainscreen", "cursor", "finish", "rtromml", "ltromml", "stromml", "boden1",
                                          "coin", "grass", "grassr", "eat", "blankframe"}));
  EXPECT_EQ(used, std::set<std::string>(written.begin(), written.end()));
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()).size(), written.size()) << "a file named twice";
}

// Every file the asset table names has a painter, so a row added without one fails here,
// and every kind of the kind table is drawn with a picture of the table that artgen paints.
TEST(ArtFiles, EveryFileOfTheAssetTableAndEveryKindsPictureIsPainted) {
  EXPECT_EQ(unpaintedFileNames(), std::vector<std::string>{});
  const std::vector<std::string> names = gameFileNames();
  for (const game::KnownKind& known : game::kKnownKinds) {
    const auto row = std::find_if(
        std::begin(resources::kDefaultAssets), std::end(resources::kDefaultAssets),
        [&](const resources::DefaultAsset& asset) { return std::string_view(asset.name) == known.picture; });
    ASSERT_NE(row, std::end(resources::kDefaultAssets)) << known.text << ": no row for " << known.picture;
    EXPECT_NE(std::string_view(row->kind).find("sprite"), std::string_view::npos) << known.picture;
    EXPECT_NE(std::find(names.begin(), names.end(), row->file), names.end()) << row->file;
  }
}

// The list keeps the lines the game has always read: the coin's two frames and its pace,
// the keyed pictures, the sounds.
TEST(ArtFiles, TheResourceListHasTheLinesOfTheDefaultGame) {
  const std::string list = resourceList();
  for (const char* line : {"\nsprite:mainscreen ./data/mainscreen.jpg\n", "\ntranssprite:cursor ./data/cursor.png\n",
                           "\ntransspriteanim:coin ./data/coin1.png ./data/coin2.bmp 200\n",
                           "\nsound:finish ./data/finish.wav\n", "\ntranssprite:blankframe ./data/blankframe.tiff\n"}) {
    EXPECT_NE(list.find(line), std::string::npos) << line;
  }
}

TEST(ArtPictures, KeyedPicturesHaveCleanKeysAndTheShapesTheGameRelyOn) {
  struct Keyed {
    const char* name;
    Canvas canvas;
    int minimumOpaque;
  };
  const std::vector<Keyed> keyed = {
      {"stromml", paintTromml(Facing::Front), 400}, {"ltromml", paintTromml(Facing::Left), 400},
      {"rtromml", paintTromml(Facing::Right), 400}, {"coin frame 1", paintCoin(0), 300},
      {"coin frame 2", paintCoin(1), 100},          {"grass", paintGrass(), 150},
      {"grassr", paintGrassRight(), 100},           {"cursor", paintCursor(), 100},
      {"blankframe", paintBannerFrame(), 50000},
  };
  for (const Keyed& picture : keyed) {
    SCOPED_TRACE(picture.name);
    const int pixels = picture.canvas.width() * picture.canvas.height();
    EXPECT_GT(countKeyPixels(picture.canvas), 0);
    EXPECT_GE(pixels - countKeyPixels(picture.canvas), picture.minimumOpaque);
    for (const Colour pixel : picture.canvas.picture().pixels) ASSERT_FALSE(nearlyKey(pixel)) << std::hex << pixel;
  }
  for (const Facing facing : {Facing::Front, Facing::Left, Facing::Right}) {
    const Canvas tromml = paintTromml(facing);
    EXPECT_EQ(tromml.width(), 32);
    EXPECT_EQ(tromml.height(), 32);
  }

  // The ground kills on touch: its whole cell is solid, so no key pixel at all.
  const Canvas ground = paintGround();
  EXPECT_EQ(ground.width(), 32);
  EXPECT_EQ(ground.height(), 32);
  EXPECT_EQ(countKeyPixels(ground), 0);

  // The cursor is drawn with its top-left corner at the pointer: that pixel is the tip.
  EXPECT_NE(paintCursor().get(0, 0), kKey);
  EXPECT_EQ(paintCursor().get(1, 0), kKey);
}

TEST(ArtPictures, TheBannerLeavesALightCalmPlaceForTheRedTitle) {
  const Canvas banner = paintBannerFrame();
  // A 30-point title starts at (110, 22) and is some 46 pixels tall.
  ASSERT_GE(banner.width(), 440);
  ASSERT_GE(banner.height(), 90);
  for (int y = 20; y < 70; ++y) {
    for (int x = 106; x < banner.width() - 16; ++x) {
      const Colour pixel = banner.get(x, y);
      const int red = static_cast<int>(pixel >> 16 & 0xFF);
      const int green = static_cast<int>(pixel >> 8 & 0xFF);
      const int blue = static_cast<int>(pixel & 0xFF);
      ASSERT_GT(green, 190) << x << "," << y;  // light, and far from red and olive text
      ASSERT_GT(red, 200) << x << "," << y;
      ASSERT_GT(blue, 150) << x << "," << y;
    }
  }
}

TEST(ArtPictures, TheMenuBackgroundFitsTheScreenBelowTheTitleBar) {
  const Canvas background = paintMainScreen();
  EXPECT_LE(112 + background.width(), 1024);
  EXPECT_LE(40 + background.height(), 768);
  EXPECT_GE(background.width(), kButtonColumnRight);
  EXPECT_GE(background.height(), kButtonColumnBottom);
}

TEST(ArtSounds, BlipAndJingleAreShortAudibleUnclippedAndEndInSilence) {
  struct Sound {
    const char* name;
    std::vector<std::int16_t> samples;
    double shortestSeconds;
    double longestSeconds;
  };
  for (const Sound& sound : {Sound{"eat", synthEat(), 0.05, 0.25}, Sound{"finish", synthFinish(), 0.4, 1.5}}) {
    SCOPED_TRACE(sound.name);
    ASSERT_FALSE(sound.samples.empty());
    const double seconds = static_cast<double>(sound.samples.size()) / kSampleRate;
    EXPECT_GE(seconds, sound.shortestSeconds);
    EXPECT_LE(seconds, sound.longestSeconds);
    int peak = 0;
    for (const std::int16_t sample : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
    // No click at either end.
    EXPECT_LT(std::abs(static_cast<int>(sound.samples.front())), 1000);
    EXPECT_LT(std::abs(static_cast<int>(sound.samples.back())), 1000);
  }
}

// The icon at the desktop's size and at the web page's: Tromml blown up in whole pixels,
// centred, each of his pixels a block of his colour.
TEST(ArtIcon, EverySizeShowsTrommlCentredInWholePixels) {
  const Canvas tromml = paintTromml(Facing::Front);
  const platform::DecoderSet all{true, true, true};
  for (const int size : {kMinIconSize, kIconSize, 192, 512, kMaxIconSize}) {
    SCOPED_TRACE(size);
    const auto icon = platform::decodeImage(encodeIcon(size), all);
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->width, size);
    ASSERT_EQ(icon->height, size);
    const int scale = std::max(1, size / tromml.width());
    const int left = (size - tromml.width() * scale) / 2;
    const int top = (size - tromml.height() * scale) / 2;
    int differing = 0;
    for (int y = 0; y < tromml.height(); ++y) {
      for (int x = 0; x < tromml.width(); ++x) {
        if (tromml.get(x, y) == kKey) continue;
        // The block's last pixel: the whole block when the scale is right.
        const int iconX = left + x * scale + scale - 1;
        const int iconY = top + y * scale + scale - 1;
        differing += (icon->pixels[static_cast<std::size_t>(iconY * size + iconX)] & 0xFFFFFF) != tromml.get(x, y);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace tromml::tools::art
