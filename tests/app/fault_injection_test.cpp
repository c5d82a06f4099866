// Fault injection: the default game on the headless device with one thing wrong in its
// data at a time: a resource line missing, a data file missing, empty, replaced by a
// folder or unreadable, a list of 10,000 levels, a level of a million objects. Each time
// the game starts, plays (a click on "F1 NEW GAME" and a run of steering) and quits with
// Escape; and the only files it may leave behind are an empty "gui.style" in the working
// folder and empty level files in the levels folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/recording_device.h"
#include "support/act_as_nobody.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "tools/level_binary.h"
#include "tools/level_map.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessGame;

constexpr std::uint32_t kFrameMs = 10;

using testing::contents;

// Every path below the folder with its contents ("/" for a folder).
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? "/" : contents(entry.path());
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
    EXPECT_TRUE(state.play.levels.empty() || state.screenState == app::kGameScreen) << "the click did not start a game";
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
  std::istringstream lines(contents(list));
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
    for (Fault fault : {Fault::Missing, Fault::Empty, Fault::Folder, Fault::Unreadable})
      faults.push_back({name, fault});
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
  EXPECT_EQ(game.state.play.levels.count(), 10000u);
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
    objects.push_back(
        {coin ? tools::kCoin : tools::kGround, (i / 100) % 32 * 32, coin ? 64 + (i / 3200) % 18 * 32 : 736, screen});
  }
  const std::vector<std::uint8_t> level = tools::encodeLevel(objects);
  game.dir.write("data/levels/01_wiese.lvl", std::string(level.begin(), level.end()));
  const auto before = snapshot(game.dir.path());

  game.playAndQuit();
  game.expectOnlyAllowedFilesCreated(before);
}

// --- hostile data folders ----------------------------------------------------------
// Each folder is made by the test from the default game: links that lead out of it, files
// of gigabytes (sparse), lines of megabytes, pictures that claim far more than they hold,
// a copy that only root may write. The game plays and quits in a child process whose
// address space is limited, and must: end with code 0, stay within its memory budget,
// create or change nothing in a folder beside its own, and say on stderr what it refused.

constexpr std::uint64_t kAddressSpaceLimit = std::uint64_t{1} << 30;
// The most a game may hold at its peak whatever its folder holds. The largest folders
// (pictures up to the 32-million-pixel budget, a level at its size limit) take about
// 220 MB. Under the address sanitizer, whose shadow memory and quarantine of freed
// memory come on top and where no address-space limit is set, the budget is that limit.
constexpr std::int64_t kPeakResidentBudget =
    testing::kAddressSpaceCanBeLimited ? std::int64_t{320} << 20 : static_cast<std::int64_t>(kAddressSpaceLimit);
constexpr std::chrono::seconds kChildDeadline{120};

// Every path below the folder with its size and a hash of its bytes ("/" for a folder,
// "->" and the target for a link). Files beyond 64 MiB (sparse ones) go by their size.
std::map<std::string, std::string> listing(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      tree[name] = "/";
    } else if (!entry.is_regular_file()) {
      tree[name] = "special";
    } else {
      const std::uintmax_t size = entry.file_size();
      const std::size_t hash = size <= (64u << 20) ? std::hash<std::string>{}(contents(entry.path())) : 0;
      tree[name] = std::to_string(size) + " " + std::to_string(hash);
    }
  }
  return tree;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file of that size that takes no room on disk: zeros after the given bytes.
void sparseFile(const fs::path& path, const std::string& start, std::uintmax_t size) {
  writeFile(path, start);
  fs::resize_file(path, size);
}

void levelListNaming(const fs::path& game, const std::string& map) {
  writeFile(game / "data/levels/levellist.txt", "[general]\nlevels = 1\n[1]\nmap = " + map + "\ndesc = Fremd\n");
}

std::string littleEndian(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

// Level files as the level compiler writes them, then made hostile where a case says.
constexpr std::size_t kLevelHeaderBytes = 32;
constexpr std::size_t kObjectCountAt = 24;  // in the header
constexpr std::size_t kRecordNumberBytes = 4;

std::string levelBytes(const std::vector<tools::MapObject>& objects) {
  const std::vector<std::uint8_t> bytes = tools::encodeLevel(objects);
  return std::string(bytes.begin(), bytes.end());
}

// The level of these objects, its header claiming `claimed` objects.
std::string levelClaiming(std::int32_t claimed, const std::vector<tools::MapObject>& objects) {
  std::string level = levelBytes(objects);
  level.replace(kObjectCountAt, 4, littleEndian(claimed));
  return level;
}

// One object's record, without the file's header.
std::string recordOf(const tools::MapObject& object) { return levelBytes({object}).substr(kLevelHeaderBytes); }

// A coin far away on the eighth screen: the level is neither complete at once nor soon.
constexpr tools::MapObject kFarCoin{tools::kCoin, 320, 320, 7};
// A record of no kind, on the sixth screen.
constexpr tools::MapObject kNothing{0, 0, 0, 5};

// An RLE-compressed 8-bit BMP of 1,080 bytes that claims 4000 x 4000 pixels: the header,
// a palette of 256 colours, and a single "end of picture".
std::string claimingBmp() {
  const std::int32_t dataOffset = 14 + 40 + 256 * 4;
  std::string bmp = "BM" + littleEndian(dataOffset + 2) + littleEndian(0) + littleEndian(dataOffset);
  bmp += littleEndian(40) + littleEndian(4000) + littleEndian(4000);
  bmp += std::string("\x01\x00\x08\x00", 4) + littleEndian(1) + littleEndian(2) + littleEndian(2835) +
         littleEndian(2835) + littleEndian(256) + littleEndian(0);
  for (int i = 0; i < 256; ++i) bmp += std::string{static_cast<char>(i), static_cast<char>(i), 0, 0};
  return bmp + std::string("\x00\x01", 2);
}

// A WAVE file of that many bytes of 8 kHz 8-bit mono silence: small on disk, large once
// mixed at 44.1 kHz in 16-bit stereo.
std::string slowWave(std::uint32_t samples) {
  auto word = [](std::uint32_t value) { return littleEndian(static_cast<std::int32_t>(value)).substr(0, 2); };
  std::string wave = "RIFF" + littleEndian(static_cast<std::int32_t>(36 + samples)) + "WAVEfmt " + littleEndian(16);
  wave += word(1) + word(1) + littleEndian(8000) + littleEndian(8000) + word(1) + word(8);
  return wave + "data" + littleEndian(static_cast<std::int32_t>(samples)) + std::string(samples, '\x80');
}

void appendTo(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

struct HostileFolder {
  std::string name;
  // Makes the game's folder hostile; outside is the folder beside it.
  std::function<void(const fs::path& game, const fs::path& outside)> make;
  // A part of the one stderr line of the refusal; "" when nothing is refused and stderr
  // must stay empty.
  std::string stderrSays;
  bool asNobody = false;
  // Checks on the game after it quit (in the child).
  std::function<void(const GameState& state)> expectAfterPlay = [](const GameState&) {};
};

void PrintTo(const HostileFolder& folder, std::ostream* out) { *out << folder.name; }

std::vector<HostileFolder> hostileFolders() {
  constexpr std::uintmax_t kTwoGiB = std::uintmax_t{2} << 30;
  return {
      {"LevelFileADanglingLinkOutOfTheFolder",
       [](const fs::path& game, const fs::path& outside) {
         fs::create_symlink(outside / "created", game / "data/levels/x.lvl");
         levelListNaming(game, "x.lvl");
       },
       "./data/levels/x.lvl: not created, a symbolic link stands in its place"},
      {"StyleSheetADanglingLinkOutOfTheFolder",
       [](const fs::path& game, const fs::path& outside) {
         fs::remove(game / "gui.style");
         fs::create_symlink(outside / "nologin", game / "gui.style");
       },
       "gui.style: not created, a symbolic link stands in its place"},
      {"LevelFolderALinkOutOfTheFolder",
       [](const fs::path& game, const fs::path& outside) {
         fs::create_directory_symlink(outside, game / "data/levels/sub");
         levelListNaming(game, "sub/new.lvl");
       },
       "./data/levels/sub/new.lvl: not created, the folder sub on its way is a symbolic link"},
      {"LevelOfTwoBillionObjectsInTwoGiB",
       [](const fs::path& game, const fs::path&) {
         sparseFile(game / "data/levels/x.lvl", levelClaiming(INT_MAX, {}), kTwoGiB);
         levelListNaming(game, "x.lvl");
       },
       "./data/levels/x.lvl: level file larger than 64 MiB, loaded as an empty level"},
      {"LevelOfTwoBillionObjectsJustBelowTheLimit",
       [](const fs::path& game, const fs::path&) {
         // A coin, then records of no kind on another screen up to the limit.
         std::string level = levelClaiming(INT_MAX, {kFarCoin});
         const std::string nothing = recordOf(kNothing);
         while (level.size() + nothing.size() < (std::size_t{64} << 20)) level += nothing;
         writeFile(game / "data/levels/x.lvl", level);
         levelListNaming(game, "x.lvl");
       },
       ""},
      {"LevelWhoseObjectTextRunsSixteenMegabytes",
       [](const fs::path& game, const fs::path&) {
         // The first record's text, after its number, runs 16 MB before it ends.
         std::string level = levelBytes({kNothing, kFarCoin});
         level.insert(kLevelHeaderBytes + kRecordNumberBytes, std::string(16u << 20, 'a'));
         writeFile(game / "data/levels/x.lvl", level);
         levelListNaming(game, "x.lvl");
       },
       ""},
      {"PicturesThatClaimFourThousandSquare",
       [](const fs::path& game, const fs::path&) {
         writeFile(game / "data/big.bmp", claimingBmp());
         std::string lines;
         for (int i = 0; i < 12; ++i) lines += "sprite:big" + std::to_string(i) + " ./data/big.bmp\n";
         appendTo(game / "data/ressources.txt", "\n" + lines);
       },
       "./data/big.bmp: picture not loaded, the pictures together would pass the budget of 32 million pixels"},
      {"SoundsThatPassTheSoundBudget",
       [](const fs::path& game, const fs::path&) {
         // Each takes 22 MB once mixed: the third would take the sounds past 64 MiB.
         std::string lines;
         for (int i = 0; i < 4; ++i) {
           const std::string name = "./data/long" + std::to_string(i) + ".wav";
           writeFile(game / name, slowWave(1u << 20));
           lines += "sound:long" + std::to_string(i) + " " + name + "\n";
         }
         appendTo(game / "data/ressources.txt", "\n" + lines);
       },
       "./data/long2.wav: sound not loaded, the sounds together would pass the budget of 64 MiB"},
      {"ResourceListOfTwoGiB",
       [](const fs::path& game, const fs::path&) {
         sparseFile(game / "data/ressources.txt", "sprite:x ./data/x.bmp\n", kTwoGiB);
       },
       "./data/ressources.txt: resource list larger than 16 MiB, not read"},
      {"ResourceListWithTwoLinesOfSixMegabytes",
       [](const fs::path& game, const fs::path&) {
         appendTo(game / "data/ressources.txt",
                  "\nsprite:a ./" + std::string(6u << 20, 'a') + "\nsound:b ./" + std::string(6u << 20, 'b') + "\n");
       },
       ""},
      {"StyleSheetOfTwoGiB",
       [](const fs::path& game, const fs::path&) {
         sparseFile(game / "gui.style", "DUSKWIRE_VISUAL_GUI_STYLESHEET V1\n", kTwoGiB);
       },
       "gui.style: style sheet larger than 16 MiB, not read"},
      {"StyleSheetWithALineOfTwelveMegabytes",
       [](const fs::path& game, const fs::path&) {
         appendTo(game / "gui.style", "border 5 " + std::string(12u << 20, 'x') + "\n");
       },
       "", false, [](const GameState& state) { EXPECT_EQ(state.toolkit.styleColours.border, 5); }},
      {"LevelListOfTwoGiB",
       [](const fs::path& game, const fs::path&) {
         sparseFile(game / "data/levels/levellist.txt", "[general]\nlevels = 1\n", kTwoGiB);
       },
       "./data/levels/levellist.txt: larger than 16 MiB, not read"},
      {"ReadOnlyInstallPlayedByAnotherUser",
       [](const fs::path& game, const fs::path&) {
         for (const auto& entry : fs::recursive_directory_iterator(game)) {
           fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444));
         }
         fs::permissions(game, fs::perms(0555));
       },
       "", true,
       [](const GameState& state) {
         EXPECT_EQ(state.toolkit.styleColours.border, 0x3CA8D4) << "the style sheet was not read";
         EXPECT_GT(state.levelData.level.totalCoins, 0) << "the level was not read";
       }},
  };
}

class HostileDataFolder : public ::testing::TestWithParam<HostileFolder> {};

TEST_P(HostileDataFolder, GamePlaysAndQuitsInBoundedMemoryAndSaysWhatItRefused) {
  const HostileFolder& folder = GetParam();
  testing::WorkingDir outside;  // the folder beside the game's, open to everyone
  fs::permissions(outside.path(), fs::perms::all);
  outside.write("kept.txt", "unchanged");
  FaultGame game;  // the working directory from here on
  fs::permissions(game.dir.path(), fs::perms(0755));
  folder.make(game.dir.path(), outside.path());
  const auto outsideBefore = listing(outside.path());
  const auto gameBefore = listing(game.dir.path());

  const testing::ChildResult child = testing::runInChild(
      [&] {
        std::optional<testing::ActAsNobody> nobody;
        if (folder.asNobody) nobody.emplace();
        if (nobody && (!nobody->ok() || ::faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0)) return 77;
        game.playAndQuit();
        folder.expectAfterPlay(game.state);
        return ::testing::Test::HasFailure() ? 1 : 0;
      },
      kAddressSpaceLimit, kChildDeadline);
  fs::permissions(game.dir.path(), fs::perms(0755));
  if (child.exitCode == 77) GTEST_SKIP() << "cannot act as a user who may not write the folder";

  EXPECT_FALSE(child.timedOut);
  EXPECT_EQ(child.signal, 0);
  EXPECT_EQ(child.exitCode, 0) << child.errors;
  EXPECT_LT(child.peakResidentBytes, kPeakResidentBudget);
  if (folder.stderrSays.empty()) {
    EXPECT_EQ(child.errors, "");
  } else {
    EXPECT_NE(child.errors.find("tromml: " + folder.stderrSays + "\n"), std::string::npos) << child.errors;
  }
  EXPECT_EQ(listing(outside.path()), outsideBefore) << "the game created or changed files beside its folder";
  const auto gameAfter = listing(game.dir.path());
  for (const auto& [name, entry] : gameAfter) {
    const auto old = gameBefore.find(name);
    if (old == gameBefore.end()) {
      EXPECT_TRUE(fs::path(name).parent_path() == "data/levels" && entry.rfind("0 ", 0) == 0) << name << " was created";
    } else {
      EXPECT_EQ(entry, old->second) << name << " was changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Strangers, HostileDataFolder, ::testing::ValuesIn(hostileFolders()),
                         [](const ::testing::TestParamInfo<HostileFolder>& row) { return row.param.name; });

// --- hostile files named on the command line ---------------------------------------
// The real program: a recording far too large to replay, and recordings that must not
// begin (a pipe nobody reads would hold the game up for ever) or must not replace the
// file named when the game never ran.

TEST(HostileCommandLine, RefusesWhatItCannotUseAndLeavesTheFilesAsTheyWere) {
  testing::WorkingDir dir;
  const fs::path huge = dir.path() / "huge.rec";
  sparseFile(huge, "TROMMLIN\x01", std::uintmax_t{2} << 30);
  const fs::path pipe = dir.path() / "pipe.rec";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path kept = dir.write("kept.rec", "an earlier recording");
  const std::string game = TROMML_BINARY;
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    int exitCode;
    std::string stderrSays;
  } cases[] = {
      {{game, "--replay", huge.string()},
       {},
       1,
       "tromml: cannot read the recording " + huge.string() +
           ": 2147483648 bytes, more than the 256 MiB a recording may have\n"},
      {{game, "--replay", (dir.path() / "missing.rec").string()},
       {},
       1,
       "tromml: cannot read the recording " + (dir.path() / "missing.rec").string() + ": no such file\n"},
      {{game, "--window", "--record", pipe.string()},
       {"SDL_VIDEODRIVER=dummy"},
       2,
       "tromml: --record: " + pipe.string() + " is not a regular file\n"},
      {{game, "--window", "--record", "/dev/full"},
       {"SDL_VIDEODRIVER=dummy"},
       2,
       "tromml: --record: /dev/full is not a regular file\n"},
      // Start-up fails (no such video driver): the earlier recording stays.
      {{game, "--window", "--record", kept.string()}, {"SDL_VIDEODRIVER=none_such"}, 1, "tromml: cannot start the "},
  };
  const auto before = listing(dir.path());
  for (const auto& c : cases) {
    const testing::ChildResult run =
        testing::runProgram(c.args, c.environment, kAddressSpaceLimit, std::chrono::seconds(30));
    EXPECT_FALSE(run.timedOut) << c.args.back();
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.errors;
    EXPECT_EQ(run.errors.substr(0, c.stderrSays.size()), c.stderrSays) << c.args.back();
    EXPECT_LT(run.peakResidentBytes, std::int64_t{64} << 20) << c.args.back();
  }
  EXPECT_EQ(listing(dir.path()), before);
}

// --- the real program ended from outside ---------------------------------------------
// Started in the background with stdout and stderr in files, so a test can send it a
// signal while it runs. Without a display (SDL's dummy driver) a game runs until it is
// ended from outside.

struct Started {
  pid_t pid = -1;
  fs::path out;
  fs::path errors;
};

// Starts the program; with inDeletedFolder its working folder is deleted before it starts.
Started start(const std::vector<std::string>& args, const fs::path& logs, const std::string& logName,
              bool inDeletedFolder = false) {
  Started started{-1, logs / (logName + ".out"), logs / (logName + ".err")};
  const fs::path gone = logs / (logName + ".gone");
  std::fflush(nullptr);
  started.pid = ::fork();
  if (started.pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int null = ::open("/dev/null", O_RDONLY);
    const int out = ::open(started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = ::open(started.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    if (inDeletedFolder &&
        (::mkdir(gone.c_str(), 0700) != 0 || ::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0)) {
      ::_exit(126);
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return started;
}

// The exit code; 128 + the signal that ended it; -1 (after killing it) when it ran on past
// the deadline.
int waitForEnd(const Started& started, std::chrono::seconds deadline = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (::waitpid(started.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(started.pid, SIGKILL);
      ::waitpid(started.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The files in the folder whose names hold ".part-": recordings not (yet) put in place.
std::vector<fs::path> partFiles(const fs::path& folder) {
  std::vector<fs::path> parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".part-") != std::string::npos) parts.push_back(entry.path());
  }
  return parts;
}

// Waits until the game has recorded for a while: its part file (one that is not among the
// earlier ones) holds its first second, and a second and a half more have passed.
bool recordedForAWhile(const fs::path& folder, const std::vector<fs::path>& earlier = {}) {
  for (int i = 0; i < 500; ++i) {
    for (const fs::path& part : partFiles(folder)) {
      if (std::find(earlier.begin(), earlier.end(), part) == earlier.end() && fs::file_size(part) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string replayedFrames(const fs::path& recording, const fs::path& logs) {
  const Started replay = start({TROMML_BINARY, "--replay", recording.string()}, logs, "replay");
  waitForEnd(replay);
  std::istringstream summary(contents(replay.out));
  for (std::string line; std::getline(summary, line);) {
    if (line.rfind("frames:", 0) == 0) return line.substr(line.find_last_of(' ') + 1);
  }
  return "";
}

TEST(EndedFromOutside, EachQuitSignalEndsARecordedGameAsEscapeWithTheRecordingInPlace) {
  testing::WorkingDir dir;
  fs::copy(TROMML_RUNTIME_DIR, dir.path() / "game", fs::copy_options::recursive);
  const fs::path records = dir.path() / "records";
  fs::create_directory(records);
  const struct {
    int signal;
    std::string name;
    fs::perms earlierMode;  // of an earlier recording of that name; none when there is none
  } cases[] = {
      {SIGINT, "ctrl-c.rec", fs::perms::none},
      {SIGTERM, "kept-mode.rec", fs::perms(0444)},
      // The longest name a file may have.
      {SIGHUP, std::string(251, 'a') + ".rec", fs::perms::none},
  };
  for (const auto& c : cases) {
    const fs::path target = records / c.name;
    if (c.earlierMode != fs::perms::none) {
      writeFile(target, "an earlier recording");
      fs::permissions(target, c.earlierMode);
    }
    const Started game =
        start({TROMML_BINARY, "--window", "--data", (dir.path() / "game").string(), "--record", target.string()},
              dir.path(), "game");
    ASSERT_TRUE(recordedForAWhile(records)) << strsignal(c.signal) << ": " << contents(game.errors);
    ::kill(game.pid, c.signal);
    EXPECT_EQ(waitForEnd(game), 0) << strsignal(c.signal);
    EXPECT_EQ(contents(game.errors), "") << strsignal(c.signal);
    EXPECT_EQ(contents(target).substr(0, 8), "TROMMLIN") << strsignal(c.signal) << ": the recording is in place";
    EXPECT_TRUE(partFiles(records).empty()) << strsignal(c.signal);
    if (c.earlierMode != fs::perms::none) {
      EXPECT_EQ(fs::status(target).permissions(), c.earlierMode) << "the mode of the recording it replaced";
    }
    EXPECT_GE(std::atoi(replayedFrames(target, dir.path()).c_str()), 10) << strsignal(c.signal);
    fs::remove(target);
  }
}

TEST(EndedFromOutside, AKilledGameLeavesAllButItsLastSecondAndTheNextRecordingSaysWhere) {
  testing::WorkingDir dir;
  fs::copy(TROMML_RUNTIME_DIR, dir.path() / "game", fs::copy_options::recursive);
  const fs::path records = dir.path() / "records";
  fs::create_directory(records);
  const std::vector<std::string> args = {
      TROMML_BINARY, "--window", "--data", (dir.path() / "game").string(), "--record", (records / "t.rec").string()};
  const Started killed = start(args, dir.path(), "killed");
  ASSERT_TRUE(recordedForAWhile(records)) << contents(killed.errors);
  ::kill(killed.pid, SIGKILL);
  EXPECT_EQ(waitForEnd(killed), 128 + SIGKILL);
  const std::vector<fs::path> parts = partFiles(records);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_FALSE(fs::exists(records / "t.rec"));
  // A second and a half at least were recorded; all but the last second is on the disk.
  EXPECT_GE(std::atoi(replayedFrames(parts.front(), dir.path()).c_str()), 10);

  const Started next = start(args, dir.path(), "next");
  ASSERT_TRUE(recordedForAWhile(records, parts)) << contents(next.errors);
  ::kill(next.pid, SIGTERM);
  EXPECT_EQ(waitForEnd(next), 0);
  EXPECT_EQ(contents(next.errors),
            "tromml: --record: " + parts.front().string() +
                " holds the recording of an earlier game that could not end; it is left there\n");
  EXPECT_TRUE(fs::exists(records / "t.rec"));
  EXPECT_EQ(partFiles(records), parts) << "the earlier game's recording stays";
}

TEST(EndedFromOutside, ADeletedWorkingFolderWithARelativeFileIsOneLineAndCodeTwo) {
  testing::WorkingDir dir;
  for (const std::string option : {"--replay", "--record"}) {
    const Started game = start({TROMML_BINARY, "--window", option, "x.rec"}, dir.path(), "gone", true);
    EXPECT_EQ(waitForEnd(game), 2) << option;
    EXPECT_EQ(contents(game.errors),
              "tromml: cannot find the working folder (No such file or directory); name files from /\n")
        << option;
  }
}

TEST(EndedFromOutside, ADisplayThatCannotBeOpenedIsOneLineAndCodeOne) {
  testing::WorkingDir dir;
  const testing::ChildResult run =
      testing::runProgram({TROMML_BINARY, "--window"}, {"DISPLAY=:97", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
                          kAddressSpaceLimit, std::chrono::seconds(30));
  EXPECT_FALSE(run.timedOut) << "the game ran on where nobody can see it";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "tromml: cannot start the sprite service: cannot open the display :97\n");
}

// --- replays of hostile folders by the real program ---------------------------------
// A short game (start, a few menu frames, Escape) recorded on the headless device in the
// working folder, then replayed by the real program in a changed copy of that folder.

fs::path recordShortGame(const fs::path& folder) {
  const fs::path recording = folder / "short.rec";
  platform::HeadlessDevice device;
  {
    platform::RecordingDevice recorder(device, recording.string());
    platform::Platform platform(recorder);
    GameState state;
    app::GameDriver driver(state, platform);
    EXPECT_TRUE(recorder.ok() && driver.start());
    for (int i = 0; i < 20 && driver.running(); ++i) {
      device.advance(kFrameMs);
      device.setKey(platform::key::Escape, i >= 10 && i < 12);
      driver.frame();
    }
    EXPECT_FALSE(driver.running());
    EXPECT_TRUE(recorder.finish()) << recorder.error();
  }
  return recording;
}

struct HostileReplay {
  std::string name;
  std::function<void(const fs::path& game)> make;
  std::vector<std::string> stderrLines;  // each must be a line of stderr
};

void PrintTo(const HostileReplay& replay, std::ostream* out) { *out << replay.name; }

class HostileFolderReplay : public ::testing::TestWithParam<HostileReplay> {};

TEST_P(HostileFolderReplay, TheRealProgramReplaysItInBoundedMemoryAndSaysWhatItsBoxesSaid) {
  testing::WorkingDir dir;
  fs::copy(TROMML_RUNTIME_DIR, dir.path() / "game", fs::copy_options::recursive);
  fs::current_path(dir.path() / "game");
  const fs::path recording = recordShortGame(dir.path());
  GetParam().make(dir.path() / "game");
  const std::vector<std::string> plain = {TROMML_BINARY, "--data", (dir.path() / "game").string(), "--replay",
                                          recording.string()};
  std::vector<std::string> windowed = plain;
  windowed.insert(windowed.begin() + 1, "--window");
  // The same replay without a window (the headless device) and with SDL's own devices,
  // which decode every sound they are given.
  for (const auto& [args, environment] :
       {std::pair{plain, std::vector<std::string>{}},
        std::pair{windowed, std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}}}) {
    const bool window = args.size() > plain.size();
    const testing::ChildResult run = testing::runProgram(args, environment, kAddressSpaceLimit, kChildDeadline);
    EXPECT_FALSE(run.timedOut) << (window ? "--window" : "no window");
    EXPECT_EQ(run.exitCode, 0) << (window ? "--window" : "no window") << ": " << run.errors;
    EXPECT_LT(run.peakResidentBytes, std::int64_t{256} << 20) << (window ? "--window" : "no window");
    for (const std::string& line : GetParam().stderrLines) {
      EXPECT_NE(("\n" + run.errors).find("\n" + line + "\n"), std::string::npos)
          << (window ? "--window" : "no window") << " said:\n"
          << run.errors;
    }
    std::printf("%s %s: peak resident %lld MB\n", GetParam().name.c_str(), window ? "--window" : "no window",
                static_cast<long long>(run.peakResidentBytes >> 20));
  }
}

std::vector<HostileReplay> hostileReplays() {
  return {
      {"NoResourceList",
       [](const fs::path& game) { fs::remove(game / "data/ressources.txt"); },
       {"INTERNAL ERROR: ressource_handling: Cannot load ressources from file : ./data/ressources.txt"}},
      {"AThousandPicturesThatDoNotLoad",
       [](const fs::path& game) {
         std::string lines;
         for (int i = 0; i < 1000; ++i) lines += "sprite:gone" + std::to_string(i) + " ./data/gone.bmp\n";
         appendTo(game / "data/ressources.txt", "\n" + lines);
       },
       {"Internal error : ressource_handling: 1000 RESSOURCEN konnten nicht geladen werden !"}},
      {"AHundredThousandLinesNamingOneSound",
       [](const fs::path& game) {
         std::string lines;
         for (int i = 0; i < 100'000; ++i) lines += "sound:s" + std::to_string(i) + " ./data/eat.wav\n";
         appendTo(game / "data/ressources.txt", "\n" + lines);
       },
       {}},
  };
}

INSTANTIATE_TEST_SUITE_P(Strangers, HostileFolderReplay, ::testing::ValuesIn(hostileReplays()),
                         [](const ::testing::TestParamInfo<HostileReplay>& row) { return row.param.name; });

}  // namespace
}  // namespace tromml
