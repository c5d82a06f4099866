// The game keeps its text in its 8-bit code page, while a Linux player's files and file
// names are UTF-8. Where the two meet: the glyphs drawn for the code page's 0x80-0x9F,
// level lists and level file names with umlauts and the euro sign, and resource list
// paths lower-cased letter by letter. Legacy files in the code page work as they always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "game/level_list.h"
#include "image_writer.h"
#include "resources/registry.h"
#include "support/headless_game.h"
#include "support/sprite_pixels.h"
#include "tools/level_binary.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBom = "\xEF\xBB\xBF";

// The folder a test runs in, with a headless platform that draws, and an empty game state.
struct Session {
  Session() {
    pf.initBaseServices();
    pf.initSprites();
    pf.initSound();
    fs::create_directories(dir.path() / "data/levels");
  }
  std::set<std::string> namesIn(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path() / folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  testing::WorkingDir dir;
  platform::HeadlessDevice device;
  platform::Platform pf{device};
  GameState state;
};

// The text as the banner font draws it, alone in a picture of its own.
std::vector<platform::Colour> drawn(platform::Platform& pf, platform::FontHandle font, const std::string& text) {
  const platform::SpriteHandle sprite = pf.createSprite(120, 60);
  pf.startDrawing(sprite);
  pf.drawingMode(1);
  pf.drawingFont(font);
  pf.drawText(10, 5, text, 0xFFFFFF);
  pf.stopDrawing();
  std::vector<platform::Colour> pixels = testing::spritePixels(pf, sprite);
  pf.freeSprite(sprite);
  return pixels;
}

// Every character of 0x80-0x9F draws its own glyph, not the box of a missing one; the five
// bytes the code page leaves without a character (control codes) draw the box.
TEST(LinuxText, TheCodePagesCharactersFrom0x80To0x9FAreDrawn) {
  Session s;
  const platform::FontHandle arial = s.pf.loadFont("Arial", 30);
  ASSERT_FALSE(arial.none());
  const std::vector<platform::Colour> box = drawn(s.pf, arial, "\x81");
  ASSERT_NE(box, drawn(s.pf, arial, " "));  // the box has ink
  const std::set<int> withoutCharacter = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (int byte = 0x80; byte <= 0x9F; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(drawn(s.pf, arial, text) == box, withoutCharacter.count(byte) == 1) << std::hex << byte;
  }
  // The title banner's dash between two words.
  EXPECT_NE(drawn(s.pf, arial, "a \x96 b"), drawn(s.pf, arial, "a \x81 b"));
  EXPECT_NE(drawn(s.pf, arial, "a \x96 b"), drawn(s.pf, arial, "a \x97 b"));
}

// A level list in UTF-8 (with or without the byte-order mark) or in the code page names a
// level file with an umlaut or the euro sign; the file on disk has a UTF-8 name, or the
// code-page bytes of an old disk. The level loads with its coins, the title comes out in
// the code page, and no stray file is created.
TEST(LinuxText, LevelFileNamesWithUmlautsAndTheEuroSignLoad) {
  const std::string gruenUtf8 = "gr\xC3\xBCn.lvl";  // grün.lvl
  const std::string gruenCodePage = "gr\xFCn.lvl";
  const std::string euroUtf8 = "5\xE2\x82\xAC.lvl";  // 5€.lvl
  const std::string euroCodePage = "5\x80.lvl";
  const std::string titleUtf8 = "Wiese \xE2\x80\x93 leicht";  // Wiese – leicht
  const std::string titleCodePage = "Wiese \x96 leicht";
  const std::string japanUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC.lvl";  // no character of it is in the code page
  struct Case {
    const char* what;
    std::string listStart;  // "" or the byte-order mark
    std::string map;        // the name as the list holds it
    std::string desc;
    std::string onDisk;  // the level file's name in the folder
    std::string title;   // the level's title as the game holds it
  };
  const Case cases[] = {
      {"UTF-8 with mark, umlaut", kBom, gruenUtf8, titleUtf8, gruenUtf8, titleCodePage},
      {"UTF-8 without mark, umlaut", "", gruenUtf8, titleUtf8, gruenUtf8, titleCodePage},
      {"UTF-8 with mark, euro sign", kBom, euroUtf8, titleUtf8, euroUtf8, titleCodePage},
      {"UTF-8 without mark, euro sign", "", euroUtf8, titleUtf8, euroUtf8, titleCodePage},
      {"code page, file named in UTF-8", "", gruenCodePage, titleCodePage, gruenUtf8, titleCodePage},
      {"code page, file named in the code page", "", gruenCodePage, titleCodePage, gruenCodePage, titleCodePage},
      {"code page, euro sign, file named in UTF-8", "", euroCodePage, titleCodePage, euroUtf8, titleCodePage},
      {"UTF-8 the code page cannot hold stays as written", "", japanUtf8, "x", japanUtf8, "x"},
  };
  const std::vector<std::uint8_t> level =
      tools::encodeLevel({{tools::kCoin, 320, 224, 0}, {tools::kCoin, 352, 224, 0}, {tools::kGround, 0, 0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.dir.write("data/levels/levellist.txt",
                c.listStart + "[general]\nlevels=1\n[1]\nmap=" + c.map + "\ndesc=" + c.desc + "\\nmehr\n");
    s.dir.write("data/levels/" + c.onDisk, std::string(level.begin(), level.end()));

    game::loadLevelList(s.state.play.levels, s.pf);
    const game::LevelEntry* entry = s.state.play.levels.next();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(platform::stringField(entry->desc, 1, "\\n"), c.title);
    game::loadLevel(s.state.levelData, s.pf, entry->map);
    EXPECT_EQ(s.state.levelData.level.totalCoins, 2);
    EXPECT_EQ(s.namesIn("data/levels"), (std::set<std::string>{"levellist.txt", c.onDisk}));
  }
}

// A missing level file with an umlaut is created under its UTF-8 name.
TEST(LinuxText, AMissingLevelFileIsCreatedUnderItsUtf8Name) {
  Session s;
  game::loadLevel(s.state.levelData, s.pf, "gr\xFCn.lvl");
  EXPECT_EQ(s.state.levelData.level.totalCoins, 0);
  EXPECT_EQ(s.namesIn("data/levels"), std::set<std::string>{"gr\xC3\xBCn.lvl"});
}

// Resource list paths with a non-ASCII letter in either case load the file, whether the
// line is UTF-8 (lowered letter by letter) or in the code page (lowered byte by byte, as
// always).
TEST(LinuxText, ResourcePathsWithNonAsciiLettersLoad) {
  struct Case {
    const char* what;
    std::string listStart;
    std::string path;    // as the list writes it
    std::string onDisk;  // the picture's name in ./data
  };
  const std::string muenzeUtf8 = "m\xC3\xBCnze.bmp";
  const Case cases[] = {
      {"UTF-8, lower case", "", "./data/m\xC3\xBCnze.bmp", muenzeUtf8},
      {"UTF-8, upper case", "", "./data/M\xC3\x9CNZE.BMP", muenzeUtf8},
      {"UTF-8 with mark, upper case", kBom, "./data/M\xC3\x9CNZE.BMP", muenzeUtf8},
      {"UTF-8, other letters", "", "./data/\xC3\x84PFEL_\xC3\x89T\xC3\x89.BMP", "\xC3\xA4pfel_\xC3\xA9t\xC3\xA9.bmp"},
      {"UTF-8 the code page cannot hold", "", "./data/\xE6\x97\xA5.bmp", "\xE6\x97\xA5.bmp"},
      {"code page, upper case, file named in the code page", "", "./data/M\xDCNZE.BMP", "m\xFCnze.bmp"},
      {"code page, upper case, file named in UTF-8", "", "./data/M\xDCNZE.BMP", muenzeUtf8},
  };
  const std::vector<std::uint8_t> picture =
      tools::encodeBmp(tools::Picture{4, 4, std::vector<std::uint32_t>(16, 0xFFD700)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.dir.write("data/" + c.onDisk, std::string(picture.begin(), picture.end()));
    s.dir.write("data/ressources.txt", c.listStart + "sprite:coinu " + c.path + "\n");
    ASSERT_EQ(resources::loadResourceList(s.state.registry, s.pf, "./data/ressources.txt"), 1);
    const platform::SpriteHandle coin = resources::lookupSprite(s.state.registry, s.state.clock, "coinu");
    EXPECT_FALSE(coin.none());
    EXPECT_EQ(s.pf.spriteWidth(coin), 4);
    EXPECT_TRUE(s.device.messageBoxes().empty());
    EXPECT_EQ(s.namesIn("data"), (std::set<std::string>{"levels", "ressources.txt", c.onDisk}));
  }
}

}  // namespace
}  // namespace tromml
