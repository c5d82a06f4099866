// The soak: the whole default game on the headless device, driven by seeded random input
// for many frames: pointer moves and clicks on the menu (never on the two buttons that
// quit), the quit dialog opened and closed again, steering and stray keys in games,
// deaths, and Escape only at game over, where it returns to the menu. The game must keep
// running through all of it, visit every part, and quit cleanly at the end.
//
// The suite runs 50,000 frames (fewer under AddressSanitizer). By hand, for the long run
// with the resident memory printed every 100,000 frames:
//   TROMML_SOAK_FRAMES=1000000 tests_app --gtest_filter='Soak.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/forwarding_device.h"
#include "platform/device/headless_device.h"
#include "support/headless_game.h"
#include "support/random_player.h"

namespace tromml {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kSuiteFrames = 20'000;
#else
constexpr long kSuiteFrames = 50'000;
#endif
constexpr std::uint32_t kFrameMs = 10;

// The headless device without its records of played sounds and message boxes, which
// would grow with the number of frames and hide the game's own memory use.
class SoakDevice final : public platform::ForwardingDevice {
 public:
  explicit SoakDevice(platform::HeadlessDevice& inner) : ForwardingDevice(inner) {}
  void playSound(platform::SoundHandle) override { ++soundsPlayed; }
  void messageBox(const std::string&, const std::string&, platform::MessageIcon) override { ++messageBoxes; }

  long soundsPlayed = 0;
  long messageBoxes = 0;
};

// Resident memory of this process in kilobytes (/proc/self/statm, second field).
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long framesToRun() {
  const char* asked = std::getenv("TROMML_SOAK_FRAMES");
  if (asked == nullptr) return kSuiteFrames;
  const long frames = std::strtol(asked, nullptr, 10);
  return frames > 0 ? frames : kSuiteFrames;
}

struct Visits {
  long menuFrames = 0;
  long gameFrames = 0;
  long dialogsOpened = 0;
  long levelStarts = 0;
  long deaths = 0;
  long returnsToMenu = 0;
};

struct SoakGame {
  SoakGame() {
    std::filesystem::copy(TROMML_RUNTIME_DIR, dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  testing::WorkingDir dir;
  platform::HeadlessDevice inner;
  SoakDevice device{inner};
  platform::Platform platform{device};
  GameState state;
  app::GameDriver driver{state, platform};
};

TEST(Soak, SeededRandomInputPlaysEveryPartAndQuitsCleanly) {
  SoakGame game;
  ASSERT_TRUE(game.driver.start());
  testing::RandomPlayer player(20261216u, game.inner, game.platform, game.state);
  const long frames = framesToRun();
  const long reportEvery = frames >= 500'000 ? 100'000 : 10'000;

  Visits visits;
  long warmResidentKb = 0;
  for (long frame = 1; frame <= frames; ++frame) {
    player.act();
    const bool dialogWasOpen = testing::dialogOpen(game.state);
    const std::int32_t levelsBefore = game.state.play.levelsStarted;
    const std::int32_t livesBefore = game.state.play.lives;
    game.inner.advance(kFrameMs);
    const app::FrameOutcome outcome = game.driver.frame();
    ASSERT_TRUE(game.driver.running()) << "the game quit at frame " << frame;

    (game.state.screenState == app::kGameScreen ? visits.gameFrames : visits.menuFrames) += 1;
    if (outcome == app::FrameOutcome::ReturnToMenu) ++visits.returnsToMenu;
    if (game.state.play.levelsStarted > levelsBefore) ++visits.levelStarts;
    if (game.state.play.lives < livesBefore) ++visits.deaths;
    if (!dialogWasOpen && testing::dialogOpen(game.state)) ++visits.dialogsOpened;

    if (frame % reportEvery == 0) {
      const long kb = residentKb();
      if (warmResidentKb == 0) warmResidentKb = kb;
      std::printf(
          "soak frame %ld: resident %ld kB (%+ld kB since frame %ld), %zu widgets, %ld sounds played, "
          "%ld level starts, %ld deaths\n",
          frame, kb, kb - warmResidentKb, reportEvery, game.state.toolkit.widgets.count(), game.device.soundsPlayed,
          visits.levelStarts, visits.deaths);
      std::fflush(stdout);
    }
  }
  std::printf(
      "soak visits: %ld menu frames, %ld game frames, %ld dialogs, %ld level starts, %ld deaths, "
      "%ld returns to the menu\n",
      visits.menuFrames, visits.gameFrames, visits.dialogsOpened, visits.levelStarts, visits.deaths,
      visits.returnsToMenu);

  EXPECT_GT(visits.menuFrames, frames / 20);
  EXPECT_GT(visits.gameFrames, frames / 20);
  EXPECT_GT(visits.dialogsOpened, 0);
  EXPECT_GT(visits.levelStarts, 1);
  EXPECT_GT(visits.deaths, 2);
  EXPECT_GT(visits.returnsToMenu, 0);

  // Escape away from game over quits, after the pictures are released.
  game.inner.releaseAllKeys();
  game.state.play.playerDead = 0;
  game.inner.setKey(platform::key::Escape, true);
  game.driver.frame();
  game.inner.setKey(platform::key::Escape, false);
  EXPECT_EQ(game.driver.frame(), app::FrameOutcome::Quit);
  EXPECT_FALSE(game.driver.running());
}

}  // namespace
}  // namespace tromml
