// Runs checked by playing them: a run that wins its level is taken, with the track its ghost
// follows; forged ones (a step through the ground, a coin missed, another level's run, cut
// short, going on past the win, too fast, too long) are each refused with one line that
// says why, and a challenge's code carries its run whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_check.h"
#include "game/level_format.h"
#include "game/run.h"
#include "game/share_code.h"
#include "support/headless_game.h"
#include "support/share_codes.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;
using game::Direction;
using game::RunStep;

constexpr std::int32_t kFirstStep = 2651;  // the first step after the start pause
constexpr std::int32_t kStep = 150;

game::LevelObject object(std::int32_t kind, std::int32_t x, std::int32_t y) {
  game::LevelObject made;
  made.kind = kind;
  made.x = x;
  made.y = y;
  made.objectText.assign(game::kindText(kind));
  return made;
}

// Three coins right of the start, ground above it; the same coins left of it for another
// level.
game::SharedLevel coinsTo(int side) {
  game::SharedLevel level{"Drei", {object(game::kGround, 96, 192)}};
  for (int i = 1; i <= 3; ++i) level.objects.push_back(object(game::kCoin, 96 + side * 32 * i, 224));
  return level;
}

// Steps one after another from the first step on, each `gap` after the one before.
game::Run steps(std::vector<Direction> directions, std::int32_t first = kFirstStep, std::int32_t gap = kStep) {
  game::Run run;
  for (std::size_t i = 0; i < directions.size(); ++i) {
    run.steps.push_back(RunStep{first + static_cast<std::int32_t>(i) * gap, directions[i]});
  }
  return run;
}

struct RunCheck : ::testing::Test {
  RunCheck() { fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive); }
  testing::WorkingDir dir;
};

TEST_F(RunCheck, AWinningRunIsTaken_WithTheTrackOfItsGhost) {
  const game::Run run = steps({Direction::Right, Direction::Right, Direction::Right});
  std::string reason;
  const std::optional<app::CheckedRun> checked = app::checkRun(coinsTo(1), run, reason);
  ASSERT_TRUE(checked) << reason;
  EXPECT_EQ(checked->time, kFirstStep + 2 * kStep);
  // At the start, turned right before the first step, then a cell each step.
  EXPECT_EQ(app::ghostAt(*checked, 0), (app::GhostPlace{0, 0, 96, 224, Direction::Idle}));
  EXPECT_EQ(app::ghostAt(*checked, kFirstStep - 1).x, 96);
  EXPECT_EQ(app::ghostAt(*checked, kFirstStep - 1).direction, Direction::Right);
  EXPECT_EQ(app::ghostAt(*checked, kFirstStep).x, 128);
  EXPECT_EQ(app::ghostAt(*checked, kFirstStep + kStep - 1).x, 128);
  EXPECT_EQ(app::ghostAt(*checked, kFirstStep + 2 * kStep).x, 192);
  EXPECT_EQ(app::ghostAt(*checked, 1'000'000).x, 192);
}

TEST_F(RunCheck, ForgedRuns_AreRefusedEachWithItsReason) {
  std::vector<Direction> longWay;  // walks off to the left and back, taking 10 s too many
  for (int i = 0; i < 40; ++i) longWay.push_back(Direction::Left);
  for (int i = 0; i < 43; ++i) longWay.push_back(Direction::Right);
  game::Run throughGround = steps({Direction::Up, Direction::Right, Direction::Right, Direction::Right});
  game::Run fourDeaths;
  for (int death = 0; death < 4; ++death) fourDeaths.steps.push_back(RunStep{kFirstStep + death * 1000, Direction::Up});
  game::Run tooMany = steps(std::vector<Direction>(game::kMaxRunSteps + 1, Direction::Down));
  const struct {
    const char* name;
    game::SharedLevel level;
    game::Run run;
    const char* reason;
  } cases[] = {
      {"a step through the ground, going on as if alive", coinsTo(1), throughGround,
       "step 2 comes sooner than the game can take it"},
      {"a coin missed", coinsTo(1), steps({Direction::Right, Direction::Right}),
       "the run ends before the win (2 of 3 coins taken)"},
      {"a run for another level", coinsTo(-1), steps({Direction::Right, Direction::Right, Direction::Right}),
       "the run ends before the win (0 of 3 coins taken)"},
      {"going on after the win", coinsTo(1),
       steps({Direction::Right, Direction::Right, Direction::Right, Direction::Up}),
       "the run goes on after the win (step 3 of 4 wins the level)"},
      {"steps faster than the game walks", coinsTo(1),
       steps({Direction::Right, Direction::Right, Direction::Right}, kFirstStep, 149),
       "step 2 comes sooner than the step interval allows"},
      {"a step in the start pause", coinsTo(1), steps({Direction::Right, Direction::Right, Direction::Right}, 2000),
       "step 1 comes sooner than the game can take it"},
      {"every life lost", coinsTo(1), fourDeaths, "the run loses its last life at step 4"},
      {"no step at all", coinsTo(1), game::Run{}, "the run has no step"},
      {"more steps than a run may have", coinsTo(1), tooMany, "the run has more than 12000 steps"},
      {"longer than half an hour", coinsTo(1), steps({Direction::Right}, 30 * 60 * 1000 + 1),
       "the run is longer than 30 minutes"},
      {"times that go back", coinsTo(1), game::Run{{{3000, Direction::Right}, {2900, Direction::Right}}},
       "the run's steps go back in time"},
      {"a step that goes nowhere", coinsTo(1), game::Run{{{3000, Direction::Idle}}}, "a step of the run goes nowhere"},
      {"a level without coins", game::SharedLevel{"Leer", {}}, steps({Direction::Right}), "no coin to race for"},
  };
  for (const auto& one : cases) {
    std::string reason;
    EXPECT_FALSE(app::checkRun(one.level, one.run, reason)) << one.name;
    EXPECT_NE(reason.find(one.reason), std::string::npos) << one.name << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << one.name;
  }
  // A detour is no forgery: it wins, only later.
  std::string reason;
  const std::optional<app::CheckedRun> detour = app::checkRun(coinsTo(1), steps(longWay), reason);
  ASSERT_TRUE(detour) << reason;
  EXPECT_EQ(detour->time, kFirstStep + 82 * kStep);
}

// A level as large as a code may hold, all on the first screen, with a long run: the check
// stops at its bound of objects met instead of playing on.
TEST_F(RunCheck, AHugeLevelWithALongRun_IsRefusedAtTheBoundOfWork) {
  game::SharedLevel huge{"Viel", {}};
  huge.objects.assign(game::kMaxSharedObjects - 1, object(game::kGrass, 3000, 3000));
  huge.objects.push_back(object(game::kCoin, 3000, -3000));
  std::vector<Direction> down(2000, Direction::Down);
  std::string reason;
  EXPECT_FALSE(app::checkRun(huge, steps(down), reason));
  EXPECT_EQ(
      reason,
      "the run does not win this level: the run asks for more work than a check does (frames, or objects in them)");
}

TEST_F(RunCheck, ADeathIsPartOfTheRun_AndTheStepsAfterItWaitForThePause) {
  // Up into the ground: back at the start, and 250 ms of pause before Tromml can turn.
  const std::int32_t died = kFirstStep;
  const game::Run run{{{died, Direction::Up},
                       {died + 400, Direction::Right},
                       {died + 550, Direction::Right},
                       {died + 700, Direction::Right}}};
  std::string reason;
  const std::optional<app::CheckedRun> checked = app::checkRun(coinsTo(1), run, reason);
  ASSERT_TRUE(checked) << reason;
  EXPECT_EQ(app::ghostAt(*checked, died + 10).y, 224) << "back at the start after the death";
  EXPECT_EQ(app::ghostAt(*checked, died + 700).x, 192);
  game::Run tooSoon = run;
  tooSoon.steps[1].time = died + 399;
  EXPECT_FALSE(app::checkRun(coinsTo(1), tooSoon, reason));
}

TEST(ChallengeCode, ALevelAndItsRunTravelInOneCode_AndLevelCodesAreRefusedARun) {
  const game::SharedLevel level = coinsTo(1);
  const game::Run run{
      {{2651, Direction::Right}, {2801, Direction::Right}, {3500, Direction::Down}, {9000, Direction::Up}}};
  std::string reason;
  const std::optional<std::string> code = game::encodeChallengeCode(level, run, reason);
  ASSERT_TRUE(code) << reason;
  game::DecodedCode decoded;
  ASSERT_TRUE(game::decodeChallengeCode(*code, decoded, reason)) << reason;
  EXPECT_TRUE(decoded.challenge);
  ASSERT_TRUE(decoded.run);
  EXPECT_EQ(*decoded.run, run);
  EXPECT_EQ(decoded.level.objects.size(), level.objects.size());
  // The level alone opens as any code does.
  game::SharedLevel alone;
  ASSERT_TRUE(game::decodeShareCode(*code, alone, reason)) << reason;
  EXPECT_EQ(alone.title, "Drei");
  // A level's code is no challenge.
  ASSERT_TRUE(game::decodeChallengeCode(game::encodeShareCode(level, reason).value(), decoded, reason));
  EXPECT_FALSE(decoded.challenge);
  EXPECT_FALSE(decoded.run);
  // Kept apart, a run travels too, and a changed character is found.
  game::Run back;
  const std::string runCode = game::encodeRunCode(run);
  ASSERT_TRUE(game::decodeRunCode(runCode, back, reason)) << reason;
  EXPECT_EQ(back, run);
  std::string altered = runCode;
  altered[2] = altered[2] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(game::decodeRunCode(altered, back, reason));
  EXPECT_EQ(game::levelContentKey(level), game::levelContentKey(game::SharedLevel{"Anders", level.objects}));
  EXPECT_NE(game::levelContentKey(level), game::levelContentKey(coinsTo(-1)));
}

// A challenge's run section from strangers: each refused with one line, the level still
// offered; a run section in a code of version 1 refuses the code; a count of millions of
// steps is refused before anything is held for it.
TEST(ChallengeCode, BadRunSections_AreRefusedWithOneLine_AndTheLevelIsStillOffered) {
  std::vector<std::uint8_t> level = testing::payload("T", 1, {0x01, 0x02});
  auto withRun = [&](std::vector<std::uint8_t> run) {
    std::vector<std::uint8_t> bytes = level;
    bytes.insert(bytes.end(), run.begin(), run.end());
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> run;
    const char* reason;
  } cases[] = {
      {"three million steps", {0xC0, 0x8D, 0xB7, 0x01}, "the run has more than 12000 steps"},
      {"a count beyond the bytes", {0x05, 0x00}, "the run inside the code is malformed"},
      {"no run at all", {}, "the run inside the code is malformed"},
      {"bytes after the run", {0x01, 0x00, 0x07}, "the run inside the code is malformed"},
      {"a time beyond half an hour", {0x01, 0xFC, 0x80, 0x80, 0x80, 0x01}, "longer than 30 minutes"},
      {"a time of six bytes", {0x01, 0xFC, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "the run inside the code is malformed"},
  };
  for (const auto& one : cases) {
    game::DecodedCode decoded;
    std::string reason;
    ASSERT_TRUE(game::decodeChallengeCode(testing::framed(2, withRun(one.run)), decoded, reason)) << one.name << reason;
    EXPECT_TRUE(decoded.challenge) << one.name;
    EXPECT_FALSE(decoded.run) << one.name;
    EXPECT_EQ(decoded.level.objects.size(), 1u) << one.name;
    EXPECT_NE(decoded.runReason.find(one.reason), std::string::npos) << one.name << ": " << decoded.runReason;
    EXPECT_EQ(decoded.runReason.find('\n'), std::string::npos) << one.name;
  }
  game::DecodedCode decoded;
  std::string reason;
  EXPECT_FALSE(game::decodeChallengeCode(testing::framed(1, withRun({0x01, 0x00})), decoded, reason));
  EXPECT_NE(reason.find("bytes follow the level"), std::string::npos) << reason;
  EXPECT_FALSE(game::decodeChallengeCode(testing::framed(3, withRun({0x01, 0x00})), decoded, reason));
  EXPECT_NE(reason.find("newer version"), std::string::npos) << reason;
}

}  // namespace
}  // namespace tromml
