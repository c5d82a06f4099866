// Every level of the default campaign, compiled as the build compiles it, passes the check
// and saves unchanged to the same bytes when opened for editing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/level_check.h"
#include "game/level_source.h"
#include "support/file_contents.h"
#include "tools/level_binary.h"
#include "tools/level_map.h"

namespace tromml::tools {
namespace {

// Looks only at the folder itself, not at subfolders; a folder that cannot be opened throws, so
// the test fails instead of seeing no maps.
std::vector<std::filesystem::path> campaignMaps() {
  std::vector<std::filesystem::path> maps;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TROMML_SOURCE_DIR) + "/content/levels")) {
    if (entry.path().extension() == ".map") maps.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes failures appear in the same order on
  // every run.
  std::sort(maps.begin(), maps.end());
  return maps;
}

TEST(CampaignLevels, EachIsWinnable_AndSavesUnchangedToTheSameBytes) {
  const std::vector<std::filesystem::path> maps = campaignMaps();
  // Without the count, an empty folder would pass with the loop never run. Adding or removing a
  // map means changing this number.
  ASSERT_EQ(maps.size(), 12u);
  for (const std::filesystem::path& path : maps) {
    const std::string text = tromml::testing::contents(path);
    LevelMap map;
    std::string error;
    // A map that does not parse ends the whole test, while the expectations below let the
    // remaining maps run.
    ASSERT_TRUE(parseMap(text, map, error)) << path << ": " << error;
    const std::vector<MapObject> objects = mapObjects(map);
    EXPECT_TRUE(game::checkLevel(objects, map.screens).winnable()) << path;

    const std::vector<std::uint8_t> bytes = encodeLevel(objects);
    game::LevelSource source;
    std::vector<game::SourcedObject> sourced;
    // Fills both source and sourced, which writeLevelSource() needs together to rebuild the bytes.
    game::readLevelSource(bytes, source, sourced);
    EXPECT_EQ(sourced.size(), objects.size()) << path;
    EXPECT_EQ(game::writeLevelSource(source, sourced), bytes) << path;
  }
}

}  // namespace
}  // namespace tromml::tools
