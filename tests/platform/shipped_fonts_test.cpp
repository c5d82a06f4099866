// The browser's face names to shipped font files: the names fontconfig gives a Liberation
// face get it, in bold where asked; every other name DejaVu Sans; and every answer is a
// file the page ships.
#include "platform/shipped_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/font_lookup.h"

namespace tromml::platform {
namespace {

struct FaceCase {
  const char* face;
  const char* file;
};

TEST(ShippedFonts, FaceNamesGiveTheFileFontconfigWouldPick) {
  const FaceCase cases[] = {
      {"Arial", "LiberationSans-Regular.ttf"},
      {"Arial:bold", "LiberationSans-Bold.ttf"},
      {"Liberation Sans:bold", "LiberationSans-Bold.ttf"},
      {"liberation sans", "LiberationSans-Regular.ttf"},
      {"  Helvetica  ", "LiberationSans-Regular.ttf"},
      {"Arial:weight=bold", "LiberationSans-Bold.ttf"},
      {"Arial:style=Bold Italic", "LiberationSans-Bold.ttf"},
      {"Times New Roman", "LiberationSerif-Regular.ttf"},
      {"Times New Roman:bold", "LiberationSerif-Bold.ttf"},
      {"Courier New", "LiberationMono-Regular.ttf"},
      {"Courier:bold", "LiberationMono-Bold.ttf"},
      {"Verdana", "DejaVuSans.ttf"},
      {"Verdana:bold", "DejaVuSans-Bold.ttf"},
      {"", "DejaVuSans.ttf"},
      {":bold", "DejaVuSans-Bold.ttf"},
      {"Arialbold", "DejaVuSans.ttf"},  // "bold" in the family name is part of the name
      {"../../etc/passwd", "DejaVuSans.ttf"},
  };
  for (const FaceCase& c : cases) {
    EXPECT_EQ(shippedFontFor(c.face), c.file) << c.face;
  }
}

// The page's answer is the desktop's: the same file as fontconfig finds on this machine.
TEST(ShippedFonts, TheDesktopFindsTheSameFiles) {
  FontLookup desktop;
  ASSERT_TRUE(desktop.init());
  for (const char* face : {"Arial", "Arial:bold", "Liberation Sans:bold", "Times New Roman", "Times New Roman:bold",
                           "Courier New", "Courier New:bold", "Verdana", "No Such Face", "No Such Face:bold"}) {
    FontFile found;
    ASSERT_TRUE(desktop.find(face, found)) << face;
    EXPECT_EQ(std::filesystem::path(found.path).filename().string(), shippedFontFor(face)) << face;
  }
}

// The font files of one list in cmake/web.cmake (web_fonts: in the game's data; web_later_fonts:
// loaded after the first frame), read from the build file itself.
std::vector<std::string> fontsInWebList(const std::string& list) {
  std::ifstream build_file(std::string(TROMML_SOURCE_DIR) + "/cmake/web.cmake");
  std::vector<std::string> names;
  std::string line;
  bool in_list = false;
  while (std::getline(build_file, line)) {
    if (line == "set(" + list) {
      in_list = true;
      continue;
    }
    if (!in_list) continue;
    const std::size_t slash = line.rfind('/');
    const std::size_t end = line.find_first_of(") ", slash);
    if (slash != std::string::npos) names.push_back(line.substr(slash + 1, end - slash - 1));
    if (line.find(')') != std::string::npos) break;
  }
  return names;
}

std::vector<std::string> fontsThePageShips() {
  std::vector<std::string> names = fontsInWebList("web_fonts");
  const std::vector<std::string> later = fontsInWebList("web_later_fonts");
  names.insert(names.end(), later.begin(), later.end());
  return names;
}

// The faces the game names itself (the default font, the message box's, the banner's) are
// in the game's data, there for its first frame.
TEST(ShippedFonts, TheGamesOwnFacesComeWithItsData) {
  const std::vector<std::string> first = fontsInWebList("web_fonts");
  ASSERT_FALSE(first.empty()) << "no web_fonts list in cmake/web.cmake";
  for (const char* face : {"Liberation Sans:bold", "Liberation Sans", "Arial"}) {
    const std::string file = shippedFontFor(face);
    EXPECT_NE(std::find(first.begin(), first.end(), file), first.end()) << face << " -> " << file;
  }
}

TEST(ShippedFonts, EveryAnswerIsAFileThePageShips) {
  const std::vector<std::string> shipped = fontsThePageShips();
  ASSERT_FALSE(shipped.empty()) << "no web_fonts list in cmake/web.cmake";
  for (const char* file : shippedFontFiles()) {
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), file), shipped.end()) << file << " is not packed into the page";
  }
  for (const char* face : {"Arial", "Arial:bold", "Times", "Times:bold", "Cousine", "Cousine:bold", "x", "x:bold"}) {
    const std::string file = shippedFontFor(face);
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), file), shipped.end()) << face << " -> " << file;
  }
}

}  // namespace
}  // namespace tromml::platform
