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
#include <random>
#include <string>

#include "platform/device/forwarding_device.h"
#include "platform/device/headless_device.h"
#include "platform/device/scancodes.h"
#include "support/headless_game.h"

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

class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, platform::HeadlessDevice& device, platform::Platform& platform, GameState& state)
      : rng_(seed), device_(device), platform_(platform), state_(state) {}

  // Sets the input of the next frame.
  void act() {
    // Escape is let go in the frame after it was pressed, still at game over.
    if (escapeHeld_) {
      device_.setKey(platform::key::Escape, false);
      escapeHeld_ = false;
      return;
    }
    if (state_.play.screenState == game::kGameScreen) {
      actInGame();
    } else {
      actOnMenu();
    }
  }

 private:
  int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

  // The close button in the title bar and the dialog's yes-button quit at once; the
  // pointer is never pressed on them (with a margin), nor moved while pressed.
  static bool quits(int x, int y) {
    const bool closeButton = x >= 995 && x <= 1025 && y >= 5 && y <= 35;
    const bool yesButton = x >= 329 && x <= 459 && y >= 316 && y <= 356;
    return closeButton || yesButton;
  }

  void actOnMenu() {
    if (buttonHeld_) {
      if (roll(3) == 0) {
        device_.pushMouseButton(1, false);
        buttonHeld_ = false;
      }
      return;
    }
    const int choice = roll(10);
    if (choice < 4) {
      // Towards a menu button, the dialog's no-button, or anywhere.
      // "F1 NEW GAME" is one target of eight, so the menu and the dialog get their share.
      static constexpr int kTargets[][2] = {{470, 215}, {470, 250}, {470, 285}, {470, 310},
                                            {470, 310}, {520, 336}, {520, 336}, {700, 500}};
      int x = 0;
      int y = 0;
      if (roll(3) == 0) {
        x = roll(1100) - 40;
        y = roll(850) - 40;
      } else {
        const auto& target = kTargets[roll(8)];
        x = target[0] + roll(20) - 10;
        y = target[1] + roll(6) - 3;
      }
      device_.pushMouseMotion(x - platform_.mouseX(), y - platform_.mouseY());
    } else if (choice == 4 && !quits(platform_.mouseX(), platform_.mouseY())) {
      device_.pushMouseButton(1, true);
      buttonHeld_ = true;
    } else if (choice == 5) {
      device_.pushMouseButton(2 + roll(2), roll(2) == 0);
    }
  }

  // Half the runs lead back towards the level's first screen and its rows of ground, so
  // the player does not drift off into empty screens (or above or below the screen) for good.
  int homeward() const {
    if (state_.play.screenIndex > 0) return platform::key::A;
    if (state_.play.screenIndex < 0) return platform::key::D;
    if (state_.play.player.y < 0.0f) return platform::key::S;
    if (state_.play.player.y > 768.0f) return platform::key::W;
    return state_.play.player.y < 384.0f ? platform::key::W : platform::key::S;
  }

  void actInGame() {
    static constexpr int kSteering[] = {platform::key::W, platform::key::A, platform::key::S, platform::key::D};
    // The press that started the game is let go; the menu reads it on its return.
    if (buttonHeld_) {
      device_.pushMouseButton(1, false);
      buttonHeld_ = false;
    }
    if (state_.play.playerDead == 1 && roll(50) == 0) {
      device_.setKey(platform::key::Escape, true);
      escapeHeld_ = true;
      return;
    }
    // Steering: a direction is tapped now and then and kept for a while, so the player
    // makes runs that reach coins, other screens and the ground.
    if (--framesToSteer_ <= 0) {
      device_.setKey(roll(2) == 0 ? kSteering[roll(4)] : homeward(), true);
      framesToSteer_ = 5 + roll(60);
      return;
    }
    const int choice = roll(20);
    if (choice < 8) {
      for (int key : kSteering) device_.setKey(key, false);
    } else if (choice == 8) {
      // A stray key, held or let go: anything but Escape.
      device_.setKey(2 + roll(254), roll(2) == 0);
    } else if (choice == 9) {
      device_.releaseAllKeys();
    }
  }

  std::mt19937 rng_;
  platform::HeadlessDevice& device_;
  platform::Platform& platform_;
  GameState& state_;
  bool buttonHeld_ = false;
  bool escapeHeld_ = false;
  int framesToSteer_ = 0;
};

// The quit dialog is open while its no-button ("105") exists.
bool dialogOpen(const GameState& state) {
  for (const gui::Widget& widget : state.toolkit.widgets) {
    if (widget.id == "105") return true;
  }
  return false;
}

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
  RandomPlayer player(20261216u, game.inner, game.platform, game.state);
  const long frames = framesToRun();
  const long reportEvery = frames >= 500'000 ? 100'000 : 10'000;

  Visits visits;
  long warmResidentKb = 0;
  for (long frame = 1; frame <= frames; ++frame) {
    player.act();
    const bool dialogWasOpen = dialogOpen(game.state);
    const std::int32_t levelsBefore = game.state.play.levelsStarted;
    const std::int32_t livesBefore = game.state.play.lives;
    game.inner.advance(kFrameMs);
    const app::FrameOutcome outcome = game.driver.frame();
    ASSERT_TRUE(game.driver.running()) << "the game quit at frame " << frame;

    (game.state.play.screenState == game::kGameScreen ? visits.gameFrames : visits.menuFrames) += 1;
    if (outcome == app::FrameOutcome::ReturnToMenu) ++visits.returnsToMenu;
    if (game.state.play.levelsStarted > levelsBefore) ++visits.levelStarts;
    if (game.state.play.lives < livesBefore) ++visits.deaths;
    if (!dialogWasOpen && dialogOpen(game.state)) ++visits.dialogsOpened;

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
