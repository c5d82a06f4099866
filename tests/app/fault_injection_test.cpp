// Fault injection: the default game on the headless device with one thing wrong in its
// data at a time: a resource line missing, a data file missing, empty, replaced by a
// folder or unreadable, a list of 10,000 levels, a level of a million objects. Each time
// the game starts, plays (a click on "F1 NEW GAME" and a run of steering) and quits with
// Escape; and the only files it may leave behind are an empty "gui.style" in the working
// folder and empty level files in the levels folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/act_as_nobody.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "tools/level_binary.h"
#include "tools/level_map.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessGame;

constexpr std::uint32_t kFrameMs = 10;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path below the folder with its contents ("/" for a folder).
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? "/" : readAll(entry.path());
  }
  return tree;
}

struct FaultGame : HeadlessGame {
  FaultGame() { fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive); }

  app::FrameOutcome tick() {
    device.advance(kFrameMs);
    return frames(1);
  }

  // Start-up, some menu frames, "F1 NEW GAME", steering, then Escape until the program
  // ends (the first Escape only returns to the menu when it comes at game over).
  void playAndQuit() {
    ASSERT_TRUE(driver.start());
    for (int i = 0; i < 20; ++i) tick();
    testing::clickNewGame(*this);
    tick();
    // With no level to play the click does nothing; otherwise the game is on.
    EXPECT_TRUE(state.levels.empty() || state.screenState == kGameScreen) << "the click did not start a game";
    static constexpr int kKeys[] = {platform::key::D, platform::key::W, platform::key::A, platform::key::S};
    for (int i = 0; i < 400; ++i) {
      device.setKey(kKeys[(i / 40) % 4], i % 40 == 0);
      tick();
    }
    for (int attempt = 0; attempt < 3 && driver.running(); ++attempt) {
      device.setKey(platform::key::Escape, true);
      tick();
      device.setKey(platform::key::Escape, false);
      tick();
    }
    EXPECT_FALSE(driver.running()) << "Escape did not end the game";
  }

  // What the run left behind: only empty "gui.style" and empty level files may be new,
  // and nothing that was there may have changed.
  void expectOnlyAllowedFilesCreated(const std::map<std::string, std::string>& before) {
    const auto after = snapshot(dir.path());
    for (const auto& [name, contents] : after) {
      const auto old = before.find(name);
      if (old != before.end()) {
        EXPECT_TRUE(old->second == contents) << name << " was changed";
        continue;
      }
      const bool allowedPlace = name == "gui.style" || fs::path(name).parent_path() == "data/levels";
      EXPECT_TRUE(allowedPlace && contents.empty()) << name << " was created";
    }
    for (const auto& [name, contents] : before) EXPECT_TRUE(after.count(name) == 1) << name << " was removed";
  }
};

// --- each resource line missing in turn --------------------------------------------

class MissingResource : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingResource, GameStartsPlaysAndQuitsWithoutIt) {
  FaultGame game;
  const fs::path list = game.dir.path() / "data/ressources.txt";
  std::istringstream lines(readAll(list));
  std::string kept;
  int removed = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(":" + GetParam() + " ") != std::string::npos) {
      ++removed;
      continue;
    }
    kept += line + "\n";
  }
  ASSERT_EQ(removed, 1) << "the default resource list names " << GetParam() << " once";
  game.dir.write("data/ressources.txt", kept);
  const auto before = snapshot(game.dir.path());

  game.playAndQuit();
  game.expectOnlyAllowedFilesCreated(before);
}

INSTANTIATE_TEST_SUITE_P(DefaultGame, MissingResource,
                         ::testing::Values("mainscreen", "cursor", "stromml", "ltromml", "rtromml", "boden1", "coin",
                                           "grass", "grassr", "blankframe", "eat", "finish"));

// --- every data file missing, empty, a folder, or unreadable -----------------------

enum class Fault { Missing, Empty, Folder, Unreadable };

struct FileFault {
  std::string file;
  Fault fault;
};

void PrintTo(const FileFault& fault, std::ostream* out) {
  static const char* const kNames[] = {"missing", "empty", "a folder", "unreadable"};
  *out << fault.file << " " << kNames[static_cast<int>(fault.fault)];
}

std::string faultName(const ::testing::TestParamInfo<FileFault>& info) {
  static const char* const kNames[] = {"Missing", "Empty", "Folder", "Unreadable"};
  std::string name = info.param.file + "_" + kNames[static_cast<int>(info.param.fault)];
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::vector<FileFault> everyFileFault() {
  std::vector<FileFault> faults;
  for (const auto& entry : fs::recursive_directory_iterator(TROMML_RUNTIME_DIR)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), TROMML_RUNTIME_DIR).string();
    for (Fault fault : {Fault::Missing, Fault::Empty, Fault::Folder, Fault::Unreadable}) faults.push_back({name, fault});
  }
  return faults;
}

class BrokenDataFile : public ::testing::TestWithParam<FileFault> {};

TEST_P(BrokenDataFile, GameStartsPlaysAndQuits) {
  FaultGame game;
  const FileFault& fault = GetParam();
  const fs::path target = game.dir.path() / fault.file;
  switch (fault.fault) {
    case Fault::Missing:
      fs::remove(target);
      break;
    case Fault::Empty:
      game.dir.write(fault.file, "");
      break;
    case Fault::Folder:
      fs::remove(target);
      fs::create_directory(target);
      break;
    case Fault::Unreadable:
      // Everything else open to everyone, so that only this file is out of reach.
      for (const auto& entry : fs::recursive_directory_iterator(game.dir.path())) {
        fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
      }
      fs::permissions(game.dir.path(), fs::perms::all, fs::perm_options::add);
      fs::permissions(target, fs::perms::none, fs::perm_options::replace);
      break;
  }
  const auto before = snapshot(game.dir.path());
  {
    testing::ActAsNobody nobody;
    if (fault.fault == Fault::Unreadable && std::ifstream(target).is_open()) {
      GTEST_SKIP() << "this user reads files without read permission";
    }
    game.playAndQuit();
  }
  game.expectOnlyAllowedFilesCreated(before);
}

INSTANTIATE_TEST_SUITE_P(DefaultGame, BrokenDataFile, ::testing::ValuesIn(everyFileFault()), faultName);

// --- data far beyond the default game's ---------------------------------------------

TEST(HugeData, AListOfTenThousandLevels) {
  FaultGame game;
  std::string list = "[general]\nlevels = 10000\n";
  for (int i = 1; i <= 10000; ++i) {
    list += "[" + std::to_string(i) + "]\nmap = 0" + std::to_string(1 + i % 6) + ".lvl\ndesc = Level " +
            std::to_string(i) + "\n";
  }
  game.dir.write("data/levels/levellist.txt", list);
  const auto before = snapshot(game.dir.path());

  game.playAndQuit();
  EXPECT_EQ(game.state.levels.count(), 10000u);
  game.expectOnlyAllowedFilesCreated(before);
}

TEST(HugeData, ALevelOfAMillionObjects) {
  FaultGame game;
  std::vector<tools::MapObject> objects;
  objects.reserve(1'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    // Coins spread over a hundred screens, ground along the bottom of each.
    const int screen = i % 100;
    const bool coin = i % 4 != 0;
    objects.push_back({coin ? tools::kCoinKind : tools::kGroundKind, (i / 100) % 32 * 32,
                       coin ? 64 + (i / 3200) % 18 * 32 : 736, screen});
  }
  const std::vector<std::uint8_t> level = tools::encodeLevel(objects);
  game.dir.write("data/levels/01_wiese.lvl", std::string(level.begin(), level.end()));
  const auto before = snapshot(game.dir.path());

  game.playAndQuit();
  game.expectOnlyAllowedFilesCreated(before);
}

}  // namespace
}  // namespace tromml
