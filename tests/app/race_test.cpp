// Races on the headless device: each campaign level is won along the level compiler's route
// in a race alone, its challenge (the level with the winning run) is made, checked and raced:
// in every frame the ghost stands where the run stood at that time, see-through, and the
// player's frames are pixel for pixel those of the same play as a plain shared level but
// for the ghost's and the race clock's pixels, with the same sounds at the same ticks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/best_runs.h"
#include "app/race.h"
#include "app/replay.h"
#include "app/run_check.h"
#include "game/player_step.h"
#include "game/share_code.h"
#include "game/shared_map.h"
#include "resources/registry.h"
#include "support/campaign_route.h"
#include "support/child_process.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "support/recorded_game.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;

// Frames of 25 ms: fewer frames to compare than at the game's own pace, each still the
// game's whole frame.
constexpr std::uint32_t kFrameMs = 25;
constexpr std::size_t kChallengeBudget = 1000;  // characters of a campaign level's challenge
constexpr std::uint8_t kGhostAlpha = 112;
// Where the race's clock may draw: right of the heads-up display's two lines.
constexpr int kClockLeft = 260;
constexpr int kClockRight = 600;
constexpr int kClockBottom = 64;

struct RaceGame : testing::HeadlessGame {
  RaceGame(const game::SharedLevel& level, std::optional<app::Race> race) {
    fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
    state.sharedLevel = level;
    state.race = std::move(race);
  }
  app::FrameOutcome tick() {
    device.advance(kFrameMs);
    return frames(1);
  }
  std::int32_t raceTime() const { return ticksSince(state.clock.frameTick, state.play.levelStartTick); }
};

game::SharedLevel campaignLevel(const std::string& map) {
  testing::WorkingDir dir;
  fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
  platform::HeadlessDevice device;
  platform::Platform platform(device);
  platform.initBaseServices();
  std::string reason;
  std::optional<game::SharedLevel> level =
      game::sharedLevelOfMap(platform, fs::path(map).stem().string() + ".lvl", reason);
  EXPECT_TRUE(level) << map << ": " << reason;
  return level.value_or(game::SharedLevel{});
}

// Wins the level in a race alone along the route; the challenge the win gives, from the
// clipboard.
std::string winAlone(const game::SharedLevel& level, const std::string& route) {
  RaceGame game(level, app::Race{});
  EXPECT_TRUE(game.driver.start());
  game.tick();
  EXPECT_EQ(game.state.screenState, app::ScreenState::Race);
  testing::waitOutTheStartPause(game);
  for (std::size_t i = 0; i < route.size() && game.timesPlayed("finish") == 0; ++i) {
    testing::stepWith(game, testing::keyOfRouteLetter(route[i]));
  }
  EXPECT_EQ(game.timesPlayed("finish"), 1u);
  EXPECT_EQ(game.state.screenState, app::kMainScreen) << "after the result, back to the menu";
  return std::string(game::shareCodeIn(game.device.clipboard()));
}

// Which pixels of a picture are opaque, found by touching each with a one-pixel dot.
std::vector<bool> opaquePixels(platform::Platform& platform, platform::SpriteHandle picture) {
  const platform::SpriteHandle dot = platform.createSprite(1, 1);
  platform.startDrawing(dot);
  platform.drawBox(0, 0, 1, 1, platform::kWhite);
  platform.stopDrawing();
  platform.setTransparentColour(dot, platform::kBlack);
  std::vector<bool> opaque;
  for (int y = 0; y < platform.spriteHeight(picture); ++y) {
    for (int x = 0; x < platform.spriteWidth(picture); ++x) {
      opaque.push_back(platform.spritePixelCollision(picture, 0, 0, dot, x, y));
    }
  }
  platform.freeSprite(dot);
  return opaque;
}

platform::Pixel blended(platform::Pixel over, platform::Pixel under) {
  platform::Pixel mixed = 0;
  for (const int shift : {16, 8, 0}) {
    const platform::Pixel a = (over >> shift) & 0xFF;
    const platform::Pixel b = (under >> shift) & 0xFF;
    mixed |= ((a * kGhostAlpha + b * (255 - kGhostAlpha) + 127) / 255) << shift;
  }
  return mixed;
}

// The race's frame against the plain one: the ghost's opaque pixels blended over the plain
// frame where the run stood, the clock's corner as it may be, every other pixel the same.
// Gives the number of pixels that break the rule.
int strayPixels(RaceGame& race, RaceGame& plain, const app::CheckedRun& rival,
                std::map<platform::SpriteHandle, std::vector<bool>>& shapes) {
  const std::span<const platform::Pixel> with = race.device.presentedPixels();
  const std::span<const platform::Pixel> without = plain.device.presentedPixels();
  if (with.size() != without.size() || with.empty()) return -1;
  const app::GhostPlace& ghost = app::ghostAt(rival, race.raceTime());
  const platform::SpriteHandle picture =
      resources::lookupStillSprite(race.state.registry, game::pictureOfDirection(ghost.direction));
  if (!shapes.contains(picture)) shapes[picture] = opaquePixels(race.platform, picture);
  const std::vector<bool>& opaque = shapes[picture];
  const int width = race.platform.spriteWidth(picture);
  const bool shown = ghost.screen == race.state.play.screenIndex;
  const int height = race.platform.spriteHeight(picture);
  int stray = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * platform::kScreenWidth;
    const bool ghostRow = shown && y >= ghost.y && y < ghost.y + height;
    if (!ghostRow && y >= kClockBottom &&
        std::memcmp(&with[row], &without[row], platform::kScreenWidth * sizeof(platform::Pixel)) == 0) {
      continue;
    }
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (x >= kClockLeft && x < kClockRight && y < kClockBottom) continue;
      const int gx = x - ghost.x;
      const int gy = y - ghost.y;
      const bool ghostly = ghostRow && gx >= 0 && gx < width && opaque[static_cast<std::size_t>(gy * width + gx)];
      const platform::Pixel expected =
          ghostly ? blended(platform::pixelFromColour(race.platform.spritePixel(picture, gx, gy)), without[row + x])
                  : without[row + x];
      if (with[row + x] != expected) ++stray;
    }
  }
  return stray;
}

// The challenge raced, and the same play as a plain shared level beside it, key for key and
// tick for tick, the player a little behind the ghost; compared frame by frame until the win.
void raceBesidePlainPlay(const std::string& map, const game::SharedLevel& level, const app::CheckedRun& rival,
                         const std::string& route) {
  app::Race race;
  race.rival = rival;
  RaceGame raced(level, race);
  RaceGame plain(level, std::nullopt);
  ASSERT_TRUE(raced.driver.start() && plain.driver.start());
  std::map<platform::SpriteHandle, std::vector<bool>> shapes;
  int frames = 0;
  int ghostFrames = 0;
  auto tick = [&] {
    raced.tick();
    plain.tick();
    if (plain.timesPlayed("finish") > 0) return;
    ++frames;
    const app::GhostPlace& ghost = app::ghostAt(rival, raced.raceTime());
    if (ghost.screen == raced.state.play.screenIndex) ++ghostFrames;
    ASSERT_EQ(strayPixels(raced, plain, rival, shapes), 0) << map << " frame " << frames << " at " << raced.raceTime();
    ASSERT_EQ(raced.device.soundsPlayed().size(), plain.device.soundsPlayed().size()) << map;
    ASSERT_EQ(raced.state.play.player.x, plain.state.play.player.x) << map;
    ASSERT_EQ(raced.state.play.player.coins, plain.state.play.player.coins) << map;
  };
  tick();
  ASSERT_EQ(plain.state.screenState, app::ScreenState::Shared);
  while (game::inStartPause(raced.state.play, static_cast<std::int32_t>(raced.device.ticks()))) tick();
  for (int i = 0; i < 24; ++i) tick();  // 600 ms behind the ghost
  for (std::size_t i = 0; i < route.size() && plain.timesPlayed("finish") == 0; ++i) {
    const int key = testing::keyOfRouteLetter(route[i]);
    raced.device.setKey(key, true);
    plain.device.setKey(key, true);
    tick();
    raced.device.setKey(key, false);
    plain.device.setKey(key, false);
    const std::int32_t before = plain.state.play.lastMoveTick;
    for (int wait = 0; wait < 100 && plain.state.play.lastMoveTick == before; ++wait) tick();
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_EQ(raced.timesPlayed("finish"), 1u) << map;
  EXPECT_GT(ghostFrames, frames / 2) << map << ": the ghost is seen";
  for (std::size_t i = 0; i < plain.device.soundsPlayed().size(); ++i) {
    EXPECT_EQ(raced.device.soundsPlayed()[i].tick, plain.device.soundsPlayed()[i].tick) << map << " sound " << i;
  }
  // The player's own run comes back as a challenge, checked, a little slower than the ghost.
  game::DecodedCode back;
  std::string reason;
  ASSERT_TRUE(game::decodeChallengeCode(game::shareCodeIn(raced.device.clipboard()), back, reason)) << map << reason;
  const std::optional<app::Race> again = app::raceOfCode(back, reason);
  ASSERT_TRUE(again) << map << ": " << reason;
  EXPECT_GE(again->rival->time, rival.time + 500) << map;
}

TEST(Race, EveryCampaignLevel_WonAlongItsRoute_IsAChallengeWithinTheBudget_CheckedAndRaced) {
  const std::vector<std::string> maps = testing::campaignMaps();
  ASSERT_EQ(maps.size(), 12u);
  for (const std::string& map : maps) {
    const game::SharedLevel level = campaignLevel(map);
    const std::string route = testing::routeOf(map);
    ASSERT_FALSE(route.empty()) << map;
    const std::string code = winAlone(level, route);
    std::cout << map << ": challenge of " << code.size() << " characters (" << route.size() << " cells)\n";
    EXPECT_LE(code.size(), kChallengeBudget) << map;
    game::DecodedCode decoded;
    std::string reason;
    ASSERT_TRUE(game::decodeChallengeCode(code, decoded, reason)) << map << ": " << reason;
    testing::WorkingDir dir;
    fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
    const std::optional<app::Race> race = app::raceOfCode(decoded, reason);
    ASSERT_TRUE(race && race->rival) << map << ": " << reason;
    raceBesidePlainPlay(map, level, *race->rival, route);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real program replaying a recording headless, in the runtime folder; its stdout.
std::string replayedByTheProgram(const fs::path& recording, const fs::path& output, testing::ChildResult& result) {
  const std::vector<std::string> argv{TROMML_BINARY, "--data", TROMML_RUNTIME_DIR, "--replay", recording.string()};
  result = testing::runInChild(
      [&] {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        return 127;
      },
      std::uint64_t{1} << 32, std::chrono::seconds(60));
  return readAll(output);
}

// A race recorded as the program records one (started with --play CHALLENGE, or with
// --race and no best run yet), and replayed by the real program: it races the same run
// again, or alone again, gives the same new challenge, and keeps no best run.
TEST(Race, ARecordedRace_ReplayedByTheProgram_GivesTheSameChallenge_AndKeepsNothing) {
  const game::SharedLevel level = campaignLevel("01_wiese.map");
  const std::string route = testing::routeOf("01_wiese.map");
  game::DecodedCode decoded;
  std::string reason;
  ASSERT_TRUE(game::decodeChallengeCode(winAlone(level, route), decoded, reason)) << reason;
  for (const bool alone : {false, true}) {
    testing::WorkingDir dir;
    fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
    const fs::path recording = dir.path() / "race.rec";
    std::string given;
    {
      GameState state;
      state.sharedLevel = level;
      state.race = alone ? app::Race{} : app::raceOfCode(decoded, reason);
      ASSERT_TRUE(state.race) << reason;
      testing::RecordedGame game(recording.string(), app::recordedSessionOf(state, false));
      game.state.sharedLevel = state.sharedLevel;
      game.state.race = state.race;
      ASSERT_TRUE(game.driver.start());
      game.tick();
      for (int i = 0; i < 400 && game::inStartPause(game.state.play, static_cast<std::int32_t>(game.device.ticks()));
           ++i) {
        game.tick();
      }
      for (std::size_t i = 0; i < route.size() && game.state.screenState == app::ScreenState::Race; ++i) {
        testing::stepWith(game, testing::keyOfRouteLetter(route[i]));
      }
      ASSERT_EQ(game.state.screenState, app::kMainScreen) << alone;
      given = game.device.clipboard();
      game.driver.quit();
      ASSERT_TRUE(game.recorder.finish()) << game.recorder.error();
    }
    ASSERT_FALSE(given.empty());
    testing::ChildResult result;
    const std::string printed = replayedByTheProgram(recording, dir.path() / "out", result);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(printed.find("Deine Zeit: "), std::string::npos) << printed;
    EXPECT_EQ(printed.find(" gegen ") != std::string::npos, !alone) << printed;
    EXPECT_NE(printed.find(given + "\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("screen state: mainscreen"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(fs::path(TROMML_RUNTIME_DIR) / app::kBestRunsFile));
  }
}

// The race's frame is due again at the clock's next tenth and at the ghost's next move, so a
// frame that rests until its next timer (the player walking) wakes for them.
TEST(Race, TheFrameIsDueAgainWhenTheClockOrTheGhostChanges) {
  const game::SharedLevel level = campaignLevel("01_wiese.map");
  game::DecodedCode decoded;
  std::string reason;
  ASSERT_TRUE(game::decodeChallengeCode(winAlone(level, testing::routeOf("01_wiese.map")), decoded, reason));
  testing::WorkingDir dir;
  fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
  const std::optional<app::Race> race = app::raceOfCode(decoded, reason);
  ASSERT_TRUE(race && race->rival) << reason;
  RaceGame game(level, race);
  ASSERT_TRUE(game.driver.start());
  int ghostDue = 0;
  for (int i = 0; i < 400; ++i) {
    game.tick();
    const std::int32_t time = game.raceTime();
    ASSERT_TRUE(game.state.clock.nextDue);
    const std::int32_t due = ticksSince(*game.state.clock.nextDue, game.state.play.levelStartTick);
    EXPECT_LE(due, (time / 100 + 1) * 100) << "at " << time;
    const auto next = std::upper_bound(race->rival->track.begin(), race->rival->track.end(), time,
                                       [](std::int32_t t, const app::GhostPlace& place) { return t < place.time; });
    if (next != race->rival->track.end()) {
      EXPECT_LE(due, next->time) << "at " << time;
      if (due == next->time) ++ghostDue;
    }
  }
  EXPECT_GT(ghostDue, 0) << "the ghost's move was the next due tick at times";
}

}  // namespace
}  // namespace tromml
