// Shared levels on the desktop: `tromml --share` prints each campaign level's code, the
// code played as --play plays it on the headless device is won along the level compiler's
// route, and bad codes are refused by the program with one line and exit code 2.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shared_level_input.h"
#include "game/level_object_builder.h"
#include "game/level_source.h"
#include "game/share_code.h"
#include "resources/registry.h"
#include "support/campaign_route.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "support/share_codes.h"
#include "support/sprite_pixels.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;
using app::FrameOutcome;

constexpr std::uint32_t kFrameMs = 10;
// Counted in characters of the code alone, after the newline that ends the program's line is cut
// off.
constexpr std::size_t kLongestCampaignCode = 600;
// The most a code may make the program hold beyond what sharing a campaign level takes.
constexpr std::int64_t kMostMemory = std::int64_t{64} << 20;

using testing::contents;

// Every file of a folder with its bytes, to see that nothing was written.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  // Keys are paths relative to the folder and values are whole contents, so two snapshots are
  // equal only when names and bytes both agree. Folders are skipped: one that appears empty would
  // not show up in the comparison.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = contents(entry.path());
  }
  return files;
}

// What a finished child leaves behind: exit code, stderr and peak memory in `result`, stdout in
// `output`, kept apart so a test can demand that one of them is empty.
struct ProgramRun {
  testing::ChildResult result;
  std::string output;
};

// The program with the arguments, its stdout kept, its stdin from inputFile when one is named.
ProgramRun runTromml(const std::vector<std::string>& arguments, const fs::path& outputFile,
                     const fs::path& inputFile = {}) {
  // execv does not search PATH, so the first entry serves both as the file to run and as the
  // program's own argv[0].
  std::vector<std::string> argv{TROMML_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ProgramRun run;
  // The lambda runs in the child, where execv replaces the process; the parent only sees the
  // result and the output file.
  run.result = testing::runInChild(
      [&] {
        // O_TRUNC matters because tests hand the same output file to several runs; without it a
        // shorter output would keep the tail of the one before.
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        // Without an inputFile the child keeps the stdin it inherits.
        if (!inputFile.empty()) ::dup2(::open(inputFile.c_str(), O_RDONLY), STDIN_FILENO);
        std::vector<char*> args;
        // The pointers lead into the strings of `argv`, which must therefore stay unchanged until
        // execv. The cast is needed because execv takes char* const[]; it does not write to the
        // strings.
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        // Reached only when execv fails. 127 is what shells report for a command that was not
        // found, and it differs from the 0 and 2 the tests expect.
        return 127;
      },
      std::uint64_t{1} << 32, std::chrono::seconds(60));
  run.output = contents(outputFile);
  return run;
}

// A headless game on its own copy of the runtime folder, so what a game writes neither reaches the
// shared original nor another test.
struct SharedGame : testing::HeadlessGame {
  SharedGame() { fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive); }
  // Time moves before the frame runs, so the frame already sees the clock 10 ms later.
  FrameOutcome tick() {
    device.advance(kFrameMs);
    return frames(1);
  }
  // Draws the text as a banner in a second GameState that is given the game's resources and index.
  // The banner on show in `state` stays untouched, and the two can be compared pixel by pixel.
  std::vector<platform::Colour> bannerFor(const std::string& text) {
    GameState aside;
    aside.registry.resources = state.registry.resources;
    aside.registry.resourceIndex = state.registry.resourceIndex;
    game::showBanner(aside.play, aside.registry, aside.clock, platform, text);
    std::vector<platform::Colour> pixels = testing::spritePixels(platform, aside.play.bannerSprite);
    // The pixels have been read out into the vector by now; the sprite belongs to this helper
    // alone and would otherwise be left over after each call.
    platform.freeSprite(aside.play.bannerSprite);
    return pixels;
  }
};

// Walks the route; true once the level was won (the finish sound played), with no life lost.
bool walkToTheWin(SharedGame& game, const std::string& route) {
  // The finish count must still be 0 on entry: a game that has already won once would take no step
  // here and pass at once, so a game is walked only once.
  testing::waitOutTheStartPause(game);
  // Letters left over after the win are not played. A route that runs out before the win leaves
  // the count at 0, and the return below is false.
  for (std::size_t i = 0; i < route.size() && game.timesPlayed("finish") == 0; ++i) {
    testing::stepWith(game, testing::keyOfRouteLetter(route[i]));
    if (game.state.play.lives != 3) return false;
  }
  return game.timesPlayed("finish") == 1;
}

// Checks each campaign level twice over: the code the program prints must decode to exactly the
// objects in the level file, and the decoded level must then be winnable in a fresh game, with the
// data folder left as it was.
TEST(SharedLevel, EveryCampaignLevel_SharedByTheProgram_TravelsExactlyAndIsWonAlongItsRoute) {
  testing::WorkingDir scratch;
  for (const std::string& map : testing::campaignMaps()) {
    // The route's map and the level share their stem: 01_wiese.map gives 01_wiese.lvl.
    const std::string level = fs::path(map).stem().string() + ".lvl";
    const ProgramRun run = runTromml({"--data", TROMML_RUNTIME_DIR, "--share", level}, scratch.path() / "code");
    ASSERT_EQ(run.result.exitCode, 0) << level << ": " << run.result.errors;
    EXPECT_EQ(run.result.errors, "") << level;
    // Must come before the newline check: on an empty output find() gives npos and size() - 1
    // wraps round to the same value, so that check would pass.
    ASSERT_FALSE(run.output.empty()) << level;
    // The first newline has to be the last character, which rules out a second line as well as a
    // missing line end: for "abc\n" both sides are 3.
    ASSERT_EQ(run.output.find('\n'), run.output.size() - 1) << level << ": one line";
    const std::string code = run.output.substr(0, run.output.size() - 1);
    std::cout << level << ": " << code.size() << " characters\n";
    EXPECT_LE(code.size(), kLongestCampaignCode) << level;

    game::SharedLevel shared;
    std::string reason;
    ASSERT_TRUE(game::decodeShareCode(code, shared, reason)) << level << ": " << reason;
    game::LevelSource source;
    std::vector<game::SourcedObject> file;
    const std::string bytes = contents(fs::path(TROMML_RUNTIME_DIR) / "data/levels" / level);
    game::readLevelSource(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), source, file);
    // The reader wraps each object in a SourcedObject; only the object itself is compared with the
    // decoded one. The vectors compare in order, so a code that reorders objects fails too.
    std::vector<game::LevelObject> inFile;
    for (const game::SourcedObject& sourced : file) inFile.push_back(sourced.object);
    ASSERT_EQ(shared.objects, inFile) << level;

    SharedGame game;
    // Taken before the driver starts, so files written at start-up, during play or on the return
    // to the menu would all show in the comparison at the end.
    const auto before = filesBelow(game.dir.path());
    // Set before start(), so that the first frame already opens the shared level instead of the
    // menu.
    game.state.sharedLevel = shared;
    ASSERT_TRUE(game.driver.start());
    game.tick();
    EXPECT_EQ(game.state.screenState, app::ScreenState::Shared) << level;
    EXPECT_EQ(testing::spritePixels(game.platform, game.state.play.bannerSprite), game.bannerFor(shared.title))
        << level;
    const std::int32_t coins = game.state.levelData.level.totalCoins;
    // With no coins the comparison of eat sounds below would hold as 0 == 0 and prove nothing.
    ASSERT_GT(coins, 0) << level;
    ASSERT_TRUE(walkToTheWin(game, testing::routeOf(map))) << level;
    EXPECT_EQ(game.timesPlayed("eat"), static_cast<std::size_t>(coins)) << level;
    // The win is heard in one frame and the screen changes by the next, hence one more tick before
    // looking.
    game.tick();
    EXPECT_EQ(game.state.screenState, app::kMainScreen) << level << ": a win goes back to the menu";
    EXPECT_EQ(filesBelow(game.dir.path()), before) << level << ": nothing in the data folder changed";
  }
}

// Plays one shared level twice in the same game: won the first time, lost the second. This shows
// that the menu keeps the shared level and that coins, lives and banner start afresh.
TEST(SharedLevel, TheMenusNewGamePlaysItAgain_AndGameOverGoesBackToTheMenu) {
  SharedGame game;
  const ProgramRun run = runTromml({"--data", TROMML_RUNTIME_DIR, "--share", "01_wiese.lvl"}, game.dir.path() / "c");
  game::SharedLevel shared;
  std::string reason;
  ASSERT_TRUE(game::decodeShareCode(game::shareCodeIn(run.output), shared, reason)) << reason;
  // A title that differs from the campaign level's own, so the banner checked after New Game can
  // only match if it was drawn from the shared level.
  shared.title = "Geteilt";
  game.state.sharedLevel = shared;
  ASSERT_TRUE(game.driver.start());
  game.tick();
  ASSERT_TRUE(walkToTheWin(game, testing::routeOf("01_wiese.map")));
  game.tick();
  ASSERT_EQ(game.state.screenState, app::kMainScreen);

  testing::clickNewGame(game);
  ASSERT_EQ(game.state.screenState, app::ScreenState::Shared);
  EXPECT_EQ(game.state.play.player.coins, 0);
  EXPECT_EQ(game.state.play.lives, 3);
  EXPECT_EQ(testing::spritePixels(game.platform, game.state.play.bannerSprite), game.bannerFor("Geteilt"));
  testing::waitOutTheStartPause(game);
  // Up from the start into the ground along the top, until no life is left.
  game.device.setKey(platform::key::W, true);
  // The bound is 2000 ticks of 10 ms, 20 seconds of game time, covering the deaths and the pauses
  // between them. If it runs out first, the game-over assertion fails instead of the test hanging.
  for (int i = 0; i < 2000 && game.state.play.playerDead == 0; ++i) game.tick();
  game.device.setKey(platform::key::W, false);
  ASSERT_TRUE(game::isGameOver(game.state.play));
  EXPECT_EQ(game.state.play.lives, 0);
  game.device.setKey(platform::key::Escape, true);
  // The key is held for one frame and released; the return to the menu is the outcome of the frame
  // after, so this frame's outcome is not checked.
  game.tick();
  game.device.setKey(platform::key::Escape, false);
  EXPECT_EQ(game.tick(), FrameOutcome::ReturnToMenu);
  EXPECT_EQ(game.state.screenState, app::kMainScreen);
  EXPECT_EQ(game.state.play.lives, 3);
}

// Bad codes handed to the program, as a code, a link or a file: each refused with one
// line on stderr and exit code 2, within the memory the game may take more.
TEST(SharedLevel, BadCodes_AreRefusedByTheProgramWithOneLineAndExitCode2) {
  testing::WorkingDir scratch;
  // This run supplies both the code that the cases damage and the peak memory the refusals are
  // measured against.
  const ProgramRun good =
      runTromml({"--data", TROMML_RUNTIME_DIR, "--share", "03_zwei_felder.lvl"}, scratch.path() / "good");
  const std::string code(game::shareCodeIn(good.output));
  // Guards the cuts below: size() - 7 would wrap round on a code shorter than seven characters.
  ASSERT_GT(code.size(), 20u);
  std::string altered = code;
  // Swapping A for B and anything else for A guarantees a different character, whatever stood
  // there.
  altered[code.size() / 2] = altered[code.size() / 2] == 'A' ? 'B' : 'A';
  const std::string tenMegabytes(10'000'000, 'A');
  // 64 MiB of zeros, sixteen times the 4 MiB that the refusal names.
  const std::string bomb = testing::framed(1, std::vector<std::uint8_t>(std::size_t{64} << 20, 0));
  const fs::path bigFile = scratch.write("big.tromml", tenMegabytes);
  const fs::path bombFile = scratch.write("bomb.tromml", "https://example.org/#level=" + bomb + "\n");
  const fs::path dangling = scratch.path() / "dangling.tromml";
  // The target is never created, so the link itself exists while opening it fails; the refusal
  // must tell this from a missing file.
  fs::create_symlink(scratch.path() / "gone.tromml", dangling);
  const struct {
    const char* name;
    std::string what;
    const char* reason;
  } cases[] = {
      {"truncated", code.substr(0, code.size() - 7), "damaged"},
      {"one character altered", altered, "damaged"},
      {"from a future version", testing::framed(7, testing::payload("T", 0, {})), "newer version"},
      {"10 MB long", bigFile.string(), "larger than a shared level's file can be"},
      {"a decompression bomb, in a file", bombFile.string(), "unpacks to more than 4 MiB"},
      {"a title outside the code page", "x#level=" + testing::framed(1, testing::payload("\xE6\x97\xA5", 0, {})),
       "code page lacks"},
      {"objects beyond the level size limits", testing::framed(1, testing::payload("T", 1, {0x08, 0, 0, 0x80, 0x02})),
       "screen 256"},
      {"too many objects", testing::framed(1, testing::payload("T", 200000, {})), "more than 196608 objects"},
      {"a folder", scratch.path().string(), "a folder"},
      {"a missing file", (scratch.path() / "nichtda.tromml").string(), "nichtda.tromml: no such file"},
      {"a missing file named from here", "nichtda.tromml", "tromml: --play: nichtda.tromml: no such file\n"},
      {"a dangling link", dangling.string(), "dangling.tromml: a symbolic link to a file that is not there"},
  };
  for (const auto& one : cases) {
    const ProgramRun run = runTromml({"--play", one.what}, scratch.path() / "out");
    EXPECT_EQ(run.result.exitCode, 2) << one.name;
    EXPECT_EQ(run.output, "") << one.name;
    const std::string& errors = run.result.errors;
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    EXPECT_EQ(errors.rfind("tromml: --play: ", 0), 0u) << one.name << ": " << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << one.name << ": " << errors;
    EXPECT_NE(errors.find(one.reason), std::string::npos) << one.name << ": " << errors;
    // The sanitizer's shadow memory comes on top of every child (as in the fault-injection
    // table), so the bound is the plain build's.
    if (testing::kAddressSpaceCanBeLimited) {
      // The margin is 64 MiB, as many bytes as the bomb's payload alone, so the check is there to
      // catch a program that unpacks it whole before refusing it.
      EXPECT_LT(run.result.peakResidentBytes, good.result.peakResidentBytes + kMostMemory) << one.name;
    }
  }
}

// A file an editor saved with a byte-order mark, and standard input ("--play -"), are read
// as any file holding a code or a link.
TEST(SharedLevel, AFileWithAByteOrderMark_AndStandardInput_HoldTheLevel) {
  testing::WorkingDir scratch;
  const ProgramRun good =
      runTromml({"--data", TROMML_RUNTIME_DIR, "--share", "03_zwei_felder.lvl"}, scratch.path() / "good");
  const std::string code(game::shareCodeIn(good.output));
  std::string reason;
  // The mark stands before the code and a Windows line end after it; neither may count as part of
  // the code.
  const fs::path withMark = scratch.write("notepad.tromml", "\xEF\xBB\xBF" + code + "\r\n");
  const std::optional<game::SharedLevel> marked = app::sharedLevelIn(withMark.string(), reason);
  ASSERT_TRUE(marked) << reason;
  EXPECT_EQ(marked->title, "Zwei Felder");

  // The same mark before a link, this time through a stream. The escape \xBF ends at the h only
  // because h is no hexadecimal digit; text starting with a to f would be drawn into it.
  std::istringstream piped("\xEF\xBB\xBFhttps://example.org/#level=" + code + "\n");
  const std::optional<game::DecodedCode> read = app::sharedCodeInStream(piped, reason);
  ASSERT_TRUE(read) << reason;
  EXPECT_EQ(read->level.objects.size(), marked->objects.size());
  // One byte past the limit, the smallest input that has to be refused for its size.
  std::istringstream huge(std::string(app::kMaxSharedFileBytes + 1, 'A'));
  EXPECT_FALSE(app::sharedCodeInStream(huge, reason));
  EXPECT_EQ(reason, "standard input holds more than a shared level's file can");

  // The program reads standard input for "-": a code from a newer version says so.
  const fs::path future = scratch.write("future.tromml", testing::framed(7, testing::payload("T", 0, {})));
  const ProgramRun run = runTromml({"--play", "-"}, scratch.path() / "out", future);
  EXPECT_EQ(run.result.exitCode, 2);
  EXPECT_EQ(run.result.errors.rfind("tromml: --play: standard input: the share code was made by a newer version", 0),
            0u)
      << run.result.errors;
  // An empty input gets the same reason both ways; only the name in front differs, "standard
  // input" or the file's path.
  const fs::path empty = scratch.write("empty.tromml", "");
  EXPECT_EQ(runTromml({"--play", "-"}, scratch.path() / "out", empty).result.errors,
            "tromml: --play: standard input: the share code is empty\n");
  EXPECT_EQ(runTromml({"--play", empty.string()}, scratch.path() / "out").result.errors,
            "tromml: --play: " + empty.string() + ": the share code is empty\n");
}

// An unknown name ends like a bad code: exit code 2, nothing on stdout, one line on stderr. The
// path in that line is relative to the folder given with --data.
TEST(SharedLevel, AnUnknownLevelIsNotShared) {
  testing::WorkingDir scratch;
  const ProgramRun run = runTromml({"--data", TROMML_RUNTIME_DIR, "--share", "nirgends.lvl"}, scratch.path() / "o");
  EXPECT_EQ(run.result.exitCode, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.result.errors, "tromml: --share: ./data/levels/nirgends.lvl: no such level\n");
}

}  // namespace
}  // namespace tromml
