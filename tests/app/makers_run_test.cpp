// The maker's run: a play-test won along the route keeps its run as the level's best, and
// F6 then gives the level with that run as a challenge ("von mir geschafft in ..."), which
// a friend's game checks and races; an edit that changes the level gives the level alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/best_runs.h"
#include "app/race.h"
#include "game/share_code.h"
#include "support/campaign_route.h"
#include "support/headless_game.h"
#include "support/menu_play.h"

namespace tromml {
namespace {

namespace fs = std::filesystem;

struct MakersEditor : testing::HeadlessGame {
  MakersEditor() {
    fs::copy(TROMML_RUNTIME_DIR, dir.path(), fs::copy_options::recursive);
    state.editor.document.map = "01_wiese.lvl";
    started = driver.start(true);
  }
  app::FrameOutcome tick() {
    device.advance(10);
    return frames(1);
  }
  std::string shareKey() {
    ::testing::internal::CaptureStdout();
    tap(platform::key::F6);
    frames(1);
    ::testing::internal::GetCapturedStdout();
    return std::string(game::shareCodeIn(device.clipboard()));
  }
  bool started = false;
};

TEST(MakersRun, AWonPlayTestIsKept_AndF6GivesItAsAChallenge) {
  MakersEditor editor;
  ASSERT_TRUE(editor.started);
  game::DecodedCode decoded;
  std::string reason;
  ASSERT_TRUE(game::decodeChallengeCode(editor.shareKey(), decoded, reason)) << reason;
  EXPECT_FALSE(decoded.challenge) << "not won yet: the level alone";
  EXPECT_EQ(editor.state.editor.message, "Link kopiert");

  editor.tap(platform::key::F5);
  ASSERT_EQ(editor.state.screenState, app::ScreenState::PlayTest);
  testing::waitOutTheStartPause(editor);
  const std::string route = testing::routeOf("01_wiese.map");
  for (std::size_t i = 0; i < route.size() && editor.state.screenState == app::ScreenState::PlayTest; ++i) {
    testing::stepWith(editor, testing::keyOfRouteLetter(route[i]));
  }
  ASSERT_EQ(editor.state.screenState, app::ScreenState::Editor) << "won: back in the editor";
  ASSERT_TRUE(fs::exists(editor.dir.path() / app::kBestRunsFile));

  ASSERT_TRUE(game::decodeChallengeCode(editor.shareKey(), decoded, reason)) << reason;
  ASSERT_TRUE(decoded.challenge && decoded.run);
  const std::optional<app::Race> race = app::raceOfCode(decoded, reason);
  ASSERT_TRUE(race && race->rival) << reason;
  EXPECT_EQ(editor.state.editor.message, "Link kopiert, von mir geschafft in " + game::runTimeText(race->rival->time));
}

}  // namespace
}  // namespace tromml
