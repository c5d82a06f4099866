// Whole games of the default campaign played with a software pad on the real SDL device
// (SDL's off-screen video), its clock replaced by a virtual one so the game's pauses cost no
// time: the sticks point and A clicks on the main menu, the d-pad and the left stick steer
// by the game's own key order, Start and Back quit, a pad pulled out mid-walk stops nothing
// that releasing the key would not stop, and a game played with a pad replays without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/replay.h"
#include "game/level_flow.h"
#include "gui/widget.h"
#include "platform/device/forwarding_device.h"
#include "platform/device/headless_device.h"
#include "platform/device/recording_device.h"
#include "platform/device/sdl_device.h"
#include "support/environment.h"
#include "support/headless_game.h"
#include "support/virtual_pad.h"

namespace tromml::app {
namespace {

using tromml::testing::VirtualPad;

constexpr int kFull = 32767;
constexpr float kStartX = 96.0f;  // the start cell of level 1

// A clock that moves only when the game sleeps or the test says so. A wait for input ends
// at once: only the test moves the clock, between frames. It starts far from the machine's
// own count (weeks ahead of a machine booted minutes ago), which no wait may mix it up with.
class VirtualClock final : public platform::Clock {
 public:
  std::uint32_t ticks() override { return now_; }
  void sleep(std::uint32_t ms) override { now_ += ms; }
  void waitForInput(std::uint32_t /*untilTick*/) override {}
  void advance(std::uint32_t ms) { now_ += ms; }

 private:
  std::uint32_t now_ = 2'000'000'000;
};

struct PadGame {
  explicit PadGame(const std::string& recording = "") {
    environment.offScreenSdl();
    std::filesystem::copy(TROMML_RUNTIME_DIR, dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    if (!recording.empty()) recorder = std::make_unique<platform::RecordingDevice>(device, recording);
    platform = std::make_unique<platform::Platform>(recorder ? static_cast<platform::Device&>(*recorder) : device);
    driver = std::make_unique<GameDriver>(state, *platform);
  }

  FrameOutcome tick(std::uint32_t ms = 10) {
    clock.advance(ms);
    ++frames;
    return driver->running() ? driver->frame() : FrameOutcome::Quit;
  }

  // Steers the pointer with the right stick until it is near (x, y): full speed while far,
  // gently when close. The stick moves the pointer by real time, so frames take a little.
  bool pointWithStick(VirtualPad& pad, int x, int y) {
    const auto push = [](int error) {
      if (std::abs(error) <= 6) return 0;
      const int strength = std::abs(error) > 60 ? kFull : 20000;
      return error > 0 ? strength : -strength;
    };
    for (int i = 0; i < 2000; ++i) {
      const int pushX = push(x - platform->mouseX());
      const int pushY = push(y - platform->mouseY());
      if (pushX == 0 && pushY == 0) break;
      pad.rightStick(pushX, pushY);
      SDL_Delay(3);
      tick();
    }
    pad.rightStick(0, 0);
    tick();
    return std::abs(x - platform->mouseX()) <= 10 && std::abs(y - platform->mouseY()) <= 10;
  }

  // Moves the pointer there as a mouse would, in one motion event.
  void pointWithMouse(int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = x - platform->mouseX();
    motion.motion.yrel = y - platform->mouseY();
    SDL_PushEvent(&motion);
    tick();
  }

  void press(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.button(button, true);
    tick();
    pad.button(button, false);
    tick();
  }

  void startNewGameWithA(VirtualPad& pad) {
    pointWithMouse(470, 215);  // on "F1 NEW GAME"
    press(pad, SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 400 && game::inStartPause(state.play, static_cast<std::int32_t>(clock.ticks())); ++i) tick();
  }

  // Runs frames until the player has taken a step; false when none came.
  bool nextStep() {
    const std::int32_t before = state.play.lastMoveTick;
    for (int i = 0; i < 100 && state.play.lastMoveTick == before; ++i) tick();
    return state.play.lastMoveTick != before;
  }

  bool hasWidget(const std::string& id) const {
    return std::any_of(state.toolkit.widgets.begin(), state.toolkit.widgets.end(),
                       [&](const gui::Widget& w) { return w.id == id; });
  }

  testing::Environment environment;  // outlives the device, which shuts down first
  testing::WorkingDir dir;
  platform::SdlDevice sdl{platform::DisplaySettings{false, 1}};
  VirtualClock clock;
  platform::ForwardingDevice device{sdl, clock};  // the SDL device on the virtual clock
  std::unique_ptr<platform::RecordingDevice> recorder;
  std::unique_ptr<platform::Platform> platform;
  GameState state;
  std::unique_ptr<GameDriver> driver;
  int frames = 0;
};

TEST(GamepadGame, TheStickPointsAndAClicksTheMainMenu) {
  PadGame game;
  ASSERT_TRUE(game.driver->start());
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  game.tick();

  ASSERT_TRUE(game.pointWithStick(pad, 470, 320))
      << "on \"F4 END GAME\": " << game.platform->mouseX() << "," << game.platform->mouseY();
  EXPECT_FALSE(game.hasWidget("100"));
  game.press(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(game.hasWidget("100")) << "A on \"F4 END GAME\" opens the quit dialog";

  ASSERT_TRUE(game.pointWithStick(pad, 524, 336)) << "on \"Nee, Niemals!\"";
  game.press(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(game.hasWidget("100")) << "\"Nee, Niemals!\" closes it";
  EXPECT_TRUE(game.driver->running());
}

TEST(GamepadGame, StickDiagonalsSteerByTheKeyOrder) {
  PadGame game;
  ASSERT_TRUE(game.driver->start());
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  game.tick();
  game.startNewGameWithA(pad);
  ASSERT_EQ(game.state.screenState, app::kGameScreen);

  struct Case {
    const char* what;
    int x, y;
    game::Direction direction;
  };
  // D wins over A, A over S, S over W. The clock stands still, so the player takes no step.
  const std::vector<Case> cases = {
      {"up and right", 20000, -20000, game::Direction::Right},
      {"down and left", -20000, 20000, game::Direction::Left},
      {"down and right", 20000, 20000, game::Direction::Right},
      {"up and left", -20000, -20000, game::Direction::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pad.leftStick(c.x, c.y);
    game.tick(0);
    EXPECT_EQ(game.state.play.player.direction, c.direction);
    pad.leftStick(0, 0);
    game.tick(0);
    EXPECT_EQ(game.state.play.player.direction, c.direction) << "kept after the stick is let go";
  }
}

TEST(GamepadGame, StartOrBackQuitsLikeEscape) {
  for (const auto button : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(button));
    PadGame game;
    ASSERT_TRUE(game.driver->start());
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    game.tick();
    pad.button(button, true);
    EXPECT_EQ(game.tick(), FrameOutcome::Continue) << "held";
    EXPECT_EQ(game.tick(), FrameOutcome::Continue) << "still held";
    pad.button(button, false);
    EXPECT_EQ(game.tick(), FrameOutcome::Quit) << "let go";
    EXPECT_FALSE(game.driver->running());
  }
}

TEST(GamepadGame, PullingThePadOutMidWalkStopsNothingAReleasedKeyWouldNot) {
  PadGame game;
  ASSERT_TRUE(game.driver->start());
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->plugged()) << SDL_GetError();
  game.tick();
  game.startNewGameWithA(*pad);
  ASSERT_EQ(game.state.screenState, app::kGameScreen);

  pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(game.nextStep());
  const float xBefore = game.state.play.player.x;
  pad.reset();  // pulled out with the d-pad still held
  ASSERT_TRUE(game.nextStep());
  ASSERT_TRUE(game.nextStep());
  EXPECT_EQ(game.state.play.player.direction, game::Direction::Right);
  EXPECT_EQ(game.state.play.player.x, xBefore + 64.0f) << "walks on, as after letting go of D";
  EXPECT_EQ(game.sdl.gamepadsOpen(), 0);
}

TEST(GamepadGame, TheDPadWalksRightAndThePadGameReplaysWithoutAPad) {
  const std::string recording = ::testing::TempDir() + "gamepad_game_test.rec";
  std::string recordedEnd;
  {
    PadGame game(recording);
    ASSERT_TRUE(game.recorder->ok());
    ASSERT_TRUE(game.driver->start());
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    game.tick();
    game.startNewGameWithA(pad);
    ASSERT_EQ(game.state.screenState, app::kGameScreen);
    ASSERT_EQ(game.state.play.player.x, kStartX);

    game.press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(game.nextStep());
    ASSERT_TRUE(game.nextStep());
    EXPECT_EQ(game.state.play.player.direction, game::Direction::Right);
    EXPECT_EQ(game.state.play.player.x, kStartX + 64);
    recordedEnd = endStateSummary(game.state, game.frames);
    game.recorder->shutdown();
    ASSERT_TRUE(game.recorder->finish()) << game.recorder->error();
  }
  testing::WorkingDir dir;
  std::filesystem::copy(TROMML_RUNTIME_DIR, dir.path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  platform::HeadlessDevice noPad(1);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(runReplay(noPad, recording, out, errors), kReplayPlayed) << errors.str();
  EXPECT_EQ(out.str(), recordedEnd);
  std::remove(recording.c_str());
}

}  // namespace
}  // namespace tromml::app
