// The player's best runs: the first run of a level is kept, a faster one replaces it, a
// slower one does not; other levels' lines and lines the game cannot read stay as they
// were; a link or a folder in the file's place, or a file over the limit, is neither read
// nor written, with one line; a kept run that no longer wins its level races no ghost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/best_runs.h"
#include "game/level_format.h"
#include "support/headless_game.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;
using game::Direction;

game::LevelObject coinAt(std::int32_t x) {
  game::LevelObject made;
  made.kind = game::kCoin;
  made.x = x;
  made.y = 224;
  made.objectText.assign(game::kindText(game::kCoin));
  return made;
}

const game::SharedLevel kLevel{"Zwei", {coinAt(128), coinAt(160)}};

game::Run twoSteps(std::int32_t first) {
  return game::Run{{{first, Direction::Right}, {first + 150, Direction::Right}}};
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

struct BestRuns : ::testing::Test {
  BestRuns() { fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive); }
  testing::WorkingDir dir;
  std::ostringstream errors;
};

TEST_F(BestRuns, TheFirstRunIsKept_AFasterOneReplacesIt_ASlowerOneDoesNot) {
  dir.write(app::kBestRunsFile, "not a line the game wrote\nffffffffffffffff AAAA\n");
  std::optional<app::Race> race = app::raceOfBestRun(kLevel, errors);
  ASSERT_TRUE(race);
  EXPECT_FALSE(race->rival) << "nothing kept yet: raced alone";
  EXPECT_TRUE(app::keepBestRun(kLevel, twoSteps(3000), errors));
  EXPECT_FALSE(app::keepBestRun(kLevel, twoSteps(3100), errors));
  race = app::raceOfBestRun(kLevel, errors);
  ASSERT_TRUE(race && race->rival);
  EXPECT_EQ(race->rival->time, 3150);
  EXPECT_TRUE(app::keepBestRun(kLevel, twoSteps(2700), errors));
  EXPECT_EQ(app::raceOfBestRun(kLevel, errors)->rival->time, 2850);
  const std::string text = fileText(dir.path() / app::kBestRunsFile);
  EXPECT_EQ(text.rfind("not a line the game wrote\nffffffffffffffff AAAA\n" + game::levelContentKey(kLevel) + " ", 0),
            0u)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(errors.str(), "");
}

TEST_F(BestRuns, AKeptRunThatNoLongerWins_RacesAlone_WithOneLine) {
  ASSERT_TRUE(app::keepBestRun(kLevel, twoSteps(3000), errors));
  const game::SharedLevel moved{"Zwei", {coinAt(128), coinAt(192)}};
  // The same key, as if the file had been edited: the run is checked again.
  std::string text = fileText(dir.path() / app::kBestRunsFile);
  text.replace(0, 16, game::levelContentKey(moved));
  dir.write(app::kBestRunsFile, text);
  const std::optional<app::Race> race = app::raceOfBestRun(moved, errors);
  ASSERT_TRUE(race);
  EXPECT_FALSE(race->rival);
  EXPECT_NE(errors.str().find("the best run kept of this level is refused (the run does not win this level"),
            std::string::npos)
      << errors.str();
  EXPECT_EQ(lines(errors.str()), 1);
}

TEST_F(BestRuns, ALinkAFolderOrAFileOverTheLimit_IsNeitherReadNorWritten) {
  const fs::path target = dir.write("elsewhere.txt", "kept\n");
  fs::create_symlink(target, dir.path() / app::kBestRunsFile);
  EXPECT_FALSE(app::keepBestRun(kLevel, twoSteps(3000), errors));
  EXPECT_EQ(fileText(target), "kept\n");
  EXPECT_TRUE(fs::is_symlink(dir.path() / app::kBestRunsFile));
  EXPECT_EQ(lines(errors.str()), 1) << errors.str();

  fs::remove(dir.path() / app::kBestRunsFile);
  const std::string big(app::kMaxBestRunsBytes + 1, 'x');
  dir.write(app::kBestRunsFile, big);
  errors.str("");
  EXPECT_FALSE(app::keepBestRun(kLevel, twoSteps(3000), errors));
  EXPECT_FALSE(app::raceOfBestRun(kLevel, errors)->rival);
  EXPECT_EQ(fs::file_size(dir.path() / app::kBestRunsFile), big.size());
  EXPECT_NE(errors.str().find("not read"), std::string::npos) << errors.str();

  fs::remove(dir.path() / app::kBestRunsFile);
  fs::create_directory(dir.path() / app::kBestRunsFile);
  errors.str("");
  EXPECT_FALSE(app::keepBestRun(kLevel, twoSteps(3000), errors));
  EXPECT_TRUE(fs::is_directory(dir.path() / app::kBestRunsFile));
  EXPECT_EQ(lines(errors.str()), 1) << errors.str();
}

}  // namespace
}  // namespace tromml
