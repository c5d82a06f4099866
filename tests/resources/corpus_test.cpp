// Real pictures and sounds made by others, thrown at the loaders the registry uses: the
// PNG conformance suite, BMP and WAVE files from two Debian packages, and pictures that are
// known to have crashed or hung other decoders. They are fetched from Debian packages at
// test time by fetch_corpus.sh into a cache beside the test program (never into git); the
// tests are skipped when that is not possible (no network, no apt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace tromml::resources::testing {
namespace {

namespace fs = std::filesystem;

class CorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path script = fs::path(TROMML_SOURCE_DIR) / "tests/resources/fetch_corpus.sh";
    const fs::path programDir = fs::read_symlink("/proc/self/exe").parent_path();
    cache_ = programDir / "third-party-corpus";
    const fs::path log = programDir / "third-party-corpus.log";
    const std::string command = "sh '" + script.string() + "' '" + cache_.string() + "' >'" + log.string() + "' 2>&1";
    fetched_ = std::system(command.c_str()) == 0 && fs::exists(cache_ / "complete.2");
    if (!fetched_) whyNot_ = "the third-party corpus could not be fetched with apt-get download; see " + log.string();
  }

  void SetUp() override {
    if (!fetched_) GTEST_SKIP() << whyNot_;
    pf_.initBaseServices();
    pf_.initSprites();
    pf_.initSound();
    pf_.registerPngDecoder();
    pf_.registerJpegDecoder();
    pf_.registerTiffDecoder();
  }

  static std::vector<fs::path> files(const std::string& folder, const std::string& ending = "") {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache_ / folder)) {
      const std::string name = entry.path().filename().string();
      if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
        found.push_back(entry.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  static fs::path cache_;
  static bool fetched_;
  static std::string whyNot_;
  platform::HeadlessDevice device_;
  platform::Platform pf_{device_};
};

fs::path CorpusTest::cache_;
bool CorpusTest::fetched_ = false;
std::string CorpusTest::whyNot_;

// The suite's x* files are broken on purpose (bad signature, CRC, chunk lengths, zlib
// data); every other file is a valid PNG of some colour type, depth and interlacing.
TEST_F(CorpusTest, ValidPngSuiteFilesLoadAndCorruptedOnesAreRefused) {
  const std::vector<fs::path> suite = files("pngsuite", ".png");
  ASSERT_GT(suite.size(), 150u);
  for (const fs::path& file : suite) {
    const std::string name = file.filename().string();
    const platform::SpriteHandle sprite = pf_.loadSprite(file.string());
    if (name[0] == 'x') {
      EXPECT_TRUE(sprite.none()) << name << " is corrupted and must be refused";
    } else {
      EXPECT_FALSE(sprite.none()) << name << " is valid and must load";
    }
    // sNNx#p##: a square of side NN.
    if (!sprite.none() && name[0] == 's') {
      const int side = std::stoi(name.substr(1, 2));
      EXPECT_EQ(pf_.spriteWidth(sprite), side) << name;
      EXPECT_EQ(pf_.spriteHeight(sprite), side) << name;
    }
    pf_.freeSprite(sprite);
  }
}

// basi* are the interlaced twins of basn*: the same picture stored in seven passes.
TEST_F(CorpusTest, InterlacedPngsDecodeToTheSamePixelsAsTheirPlainTwins) {
  int compared = 0;
  for (const fs::path& interlaced : files("pngsuite", ".png")) {
    std::string name = interlaced.filename().string();
    if (name.rfind("basi", 0) != 0) continue;
    name[3] = 'n';
    const platform::SpriteHandle a = pf_.loadSprite(interlaced.string());
    const platform::SpriteHandle b = pf_.loadSprite((interlaced.parent_path() / name).string());
    ASSERT_FALSE(a.none()) << interlaced.filename();
    ASSERT_FALSE(b.none()) << name;
    ASSERT_EQ(pf_.spriteWidth(a), pf_.spriteWidth(b));
    ASSERT_EQ(pf_.spriteHeight(a), pf_.spriteHeight(b));
    int differing = 0;
    for (int y = 0; y < pf_.spriteHeight(a); ++y) {
      for (int x = 0; x < pf_.spriteWidth(a); ++x) differing += pf_.spritePixel(a, x, y) != pf_.spritePixel(b, x, y);
    }
    EXPECT_EQ(differing, 0) << name;
    ++compared;
  }
  EXPECT_GE(compared, 15);
}

TEST_F(CorpusTest, BmpPicturesAndWaveSoundsOfOtherProgramsLoad) {
  const std::vector<fs::path> pictures = files("sdl", ".bmp");
  ASSERT_FALSE(pictures.empty());
  for (const fs::path& file : pictures) {
    const platform::SpriteHandle sprite = pf_.loadSprite(file.string());
    EXPECT_FALSE(sprite.none()) << file.filename();
    EXPECT_GT(pf_.spriteWidth(sprite), 0) << file.filename();
  }
  std::vector<fs::path> sounds = files("alsa", ".wav");
  const std::vector<fs::path> sdlSounds = files("sdl", ".wav");
  sounds.insert(sounds.end(), sdlSounds.begin(), sdlSounds.end());
  ASSERT_GE(sounds.size(), 10u);
  for (const fs::path& file : sounds) {
    const platform::SoundHandle sound = pf_.loadSound(file.string());
    EXPECT_FALSE(sound.none()) << file.filename();
    pf_.playSound(sound);
  }
  EXPECT_EQ(device_.soundsPlayed().size(), sounds.size());
}

// Pictures made to crash, hang or exhaust other decoders. Whatever their name promises,
// each one goes through both loaders: none of those we decode yields a picture, and none
// is a sound.
TEST_F(CorpusTest, HostilePicturesAreRefused) {
  const std::vector<fs::path> hostile = files("hostile");
  ASSERT_GT(hostile.size(), 20u);
  for (const fs::path& file : hostile) {
    const std::string name = file.filename().string();
    const platform::SpriteHandle sprite = pf_.loadSprite(file.string());
    EXPECT_TRUE(sprite.none()) << name;
    EXPECT_TRUE(pf_.loadSound(file.string()).none()) << name;
  }
}

// Pictures of every format another program reads: those of our four formats load (with
// the size their header states), every other format is refused; none is a sound.
TEST_F(CorpusTest, PicturesOfManyFormatsLoadWhenTheyAreOursAndAreRefusedOtherwise) {
  const std::vector<fs::path> pictures = files("sdlimage");
  ASSERT_GT(pictures.size(), 15u);
  int ours = 0;
  for (const fs::path& file : pictures) {
    const std::string ending = file.extension().string();
    const bool ourFormat = ending == ".bmp" || ending == ".png" || ending == ".jpg" || ending == ".tif";
    const platform::SpriteHandle sprite = pf_.loadSprite(file.string());
    EXPECT_EQ(!sprite.none(), ourFormat) << file.filename();
    if (!sprite.none()) {
      EXPECT_GT(pf_.spriteWidth(sprite) * pf_.spriteHeight(sprite), 0) << file.filename();
    }
    EXPECT_TRUE(pf_.loadSound(file.string()).none()) << file.filename();
    ours += ourFormat ? 1 : 0;
    pf_.freeSprite(sprite);
  }
  EXPECT_GE(ours, 8);
}

// Pictures with random bytes changed: each loads or is refused, and nothing else happens
// (the sanitizers watch); a picture that loads has a size inside the limits.
TEST_F(CorpusTest, RandomlyModifiedPicturesLoadOrAreRefusedCleanly) {
  const std::vector<fs::path> pictures = files("modified");
  ASSERT_GT(pictures.size(), 20u);
  for (const fs::path& file : pictures) {
    const platform::SpriteHandle sprite = pf_.loadSprite(file.string());
    if (!sprite.none()) {
      EXPECT_TRUE(platform::imageSizeAllowed(pf_.spriteWidth(sprite), pf_.spriteHeight(sprite))) << file.filename();
    }
    pf_.freeSprite(sprite);
  }
}

// WAVE sounds of other programs in every sample size load; the same sound as AIFF or AU
// is no WAVE and is refused, as a sound and as a picture.
TEST_F(CorpusTest, WaveSoundsOfOtherProgramsLoadAndOtherSoundFormatsAreRefused) {
  std::vector<fs::path> waves = files("icons", ".wav");
  const std::vector<fs::path> pluck = files("audiodata", ".wav");
  waves.insert(waves.end(), pluck.begin(), pluck.end());
  ASSERT_GE(waves.size(), 30u);
  for (const fs::path& file : waves) EXPECT_FALSE(pf_.loadSound(file.string()).none()) << file.filename();

  int others = 0;
  for (const fs::path& file : files("audiodata")) {
    if (file.extension() == ".wav") continue;
    EXPECT_TRUE(pf_.loadSound(file.string()).none()) << file.filename();
    EXPECT_TRUE(pf_.loadSprite(file.string()).none()) << file.filename();
    ++others;
  }
  EXPECT_GE(others, 8);
}

// What another reader (ImageMagick's identify, a Debian package of its own) makes of a
// picture: whether it reads it, its format and its size.
struct ReferenceReading {
  bool read = false;
  std::string format;
  int width = 0;
  int height = 0;
};

ReferenceReading readWithReference(const fs::path& file) {
  const std::string command =
      "timeout 30 identify -limit time 20 -format '%m %w %h' '" + file.string() + "[0]' 2>/dev/null";
  ReferenceReading reading;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return reading;
  std::string output;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
  const int status = ::pclose(pipe);
  std::istringstream fields(output);
  reading.read = status == 0 && (fields >> reading.format >> reading.width >> reading.height) && reading.width > 0 &&
                 reading.height > 0;
  return reading;
}

bool referenceAvailable() { return std::system("identify -version >/dev/null 2>&1") == 0; }

// The game's four picture formats, as the reference names them.
bool isOurFormat(const std::string& format) {
  return format.starts_with("BMP") || format.starts_with("PNG") || format.starts_with("TIFF") || format == "JPEG";
}

// Every picture of the corpus read by the game's decoders and by the reference. A valid
// picture the reference reads must load in the game with the same size, unless a limit the
// game documents refuses it: a format that is not one of its four, or the picture memory
// limit. Pictures only the game reads are listed, not failed: the game's readers accept
// what libpng, libjpeg and libtiff recover from (a truncated JPEG, say). The whole table
// goes to decoder-comparison.txt beside the test program.
TEST_F(CorpusTest, PictureReadersAgreeWithAReferenceReader) {
  if (!referenceAvailable()) GTEST_SKIP() << "identify (imagemagick) is not installed";
  std::vector<fs::path> pictures;
  for (const std::string folder : {"pngsuite", "sdl", "sdlimage", "hostile", "modified"}) {
    for (const fs::path& file : files(folder)) {
      if (file.extension() != ".wav") pictures.push_back(file);
    }
  }
  std::ofstream table(fs::read_symlink("/proc/self/exe").parent_path() / "decoder-comparison.txt");
  table << "file | reference | game | verdict\n";
  int validSuitePictures = 0;
  for (const fs::path& file : pictures) {
    const std::string name = file.parent_path().filename().string() + "/" + file.filename().string();
    const ReferenceReading reference = readWithReference(file);
    // A reference that reads nothing would agree with every refusal: it must read every
    // valid picture of the PNG suite (the x* files are the broken ones).
    if (name.starts_with("pngsuite/") && file.extension() == ".png" && !file.filename().string().starts_with("x")) {
      ++validSuitePictures;
      EXPECT_TRUE(reference.read) << name << ": the reference reader did not read a valid picture";
    }
    const platform::SpriteHandle sprite = pf_.loadSprite(file.string());
    const int width = pf_.spriteWidth(sprite);
    const int height = pf_.spriteHeight(sprite);
    pf_.freeSprite(sprite);

    std::string verdict;
    if (reference.read && !sprite.none()) {
      verdict = width == reference.width && height == reference.height ? "agree" : "SIZE DIFFERS";
    } else if (!reference.read && sprite.none()) {
      verdict = "agree (both refuse)";
    } else if (sprite.none()) {
      if (!isOurFormat(reference.format)) {
        verdict = "limit: not BMP, JPEG, PNG or TIFF";
      } else if (!platform::imageSizeAllowed(reference.width, reference.height)) {
        verdict = "limit: picture memory";
      } else {
        verdict = "GAME REFUSES A VALID PICTURE";
      }
    } else {
      verdict = "only the game reads it";
    }
    table << name << " | "
          << (reference.read
                  ? reference.format + " " + std::to_string(reference.width) + "x" + std::to_string(reference.height)
                  : "refused")
          << " | " << (!sprite.none() ? std::to_string(width) + "x" + std::to_string(height) : "refused") << " | "
          << verdict << "\n";
    EXPECT_NE(verdict, "SIZE DIFFERS") << name;
    EXPECT_NE(verdict, "GAME REFUSES A VALID PICTURE") << name << " (" << reference.format << ")";
  }
  EXPECT_GT(validSuitePictures, 140) << "the PNG suite's valid pictures were compared";
}

}  // namespace
}  // namespace tromml::resources::testing
