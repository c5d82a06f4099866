// Gamepads on the SDL device, played by software pads on SDL's off-screen video: what a pad
// holds shows in the keyboard snapshot, its A button and sticks in the mouse events.
#include "platform/device/sdl_gamepad.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/device/sdl_device.h"
#include "platform/types.h"
#include "support/environment.h"
#include "support/virtual_pad.h"

namespace tromml::platform {
namespace {

using tromml::testing::Environment;
using tromml::testing::VirtualPad;

// Plays software gamepads against the SDL device and reads the result where a game would: in the
// keyboard snapshot and in the mouse events. A test changes a VirtualPad, SDL carries the change
// to the device, and keysDown or mouseEvents turns the device's answer into a value that is easy
// to compare. The fixture brings up video, input and screen before a test plugs in its pads.
// Pointer motion also depends on the time between looks, so tests of it must empty the events
// first.
class SdlGamepadTest : public ::testing::Test {
 protected:
  // Each step runs only if the one before it succeeded. The outcome is stored because gtest's
  // ASSERT macros cannot be used in a constructor; every test checks screenUp first.
  SdlGamepadTest() {
    environment.offScreenSdl();
    screenUp =
        device.initVideo() && device.initKeyboard() && device.initMouse() && device.openScreen(1024, 768, "Tromml 1.0");
  }

  std::set<int> keysDown() {
    bool down[256] = {};
    // A refused snapshot gives the set {-1}, which no key code can equal, so it stays distinct
    // from a snapshot with no key down.
    if (!device.readKeyboard(down)) return {-1};
    std::set<int> keys;
    for (int code = 0; code < 256; ++code) {
      if (down[code]) keys.insert(code);
    }
    return keys;
  }

  // Every pending mouse event, as text: "move dx,dy", "down 1", "up 1".
  std::vector<std::string> mouseEvents() {
    std::vector<std::string> taken;
    MouseEvent event;
    // Runs until nothing is pending, so a call also serves to clear old events away.
    while (device.takeMouseEvent(event)) {
      switch (event.kind) {
        case MouseEvent::Kind::Motion:
          taken.push_back("move " + std::to_string(event.dx) + "," + std::to_string(event.dy));
          break;
        case MouseEvent::Kind::ButtonDown:
          taken.push_back("down " + std::to_string(event.button));
          break;
        case MouseEvent::Kind::ButtonUp:
          taken.push_back("up " + std::to_string(event.button));
          break;
      }
    }
    return taken;
  }

  // The pointer motion a stick makes over at least ms milliseconds.
  std::pair<int, int> pointerMotionOver(std::uint32_t ms) {
    mouseEvents();  // starts the pointer's clock
    device.sleep(ms);
    int dx = 0;
    int dy = 0;
    MouseEvent event;
    // A push may arrive as several motions, so their parts are added up.
    while (device.takeMouseEvent(event)) {
      dx += event.dx;
      dy += event.dy;
    }
    return {dx, dy};
  }

  Environment environment;  // outlives the device, which shuts down first
  SdlDevice device;
  bool screenUp = false;
};

// An SDL axis runs from -32768 to 32767, so a full push left or up is -kFull - 1.
constexpr int kFull = 32767;

TEST_F(SdlGamepadTest, ThePadHoldsKeysWhileHeldAndReleasesThemWithIt) {
  ASSERT_TRUE(screenUp) << device.lastError();
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  ASSERT_TRUE(pad.isGameController());

  struct Case {
    const char* what;
    std::vector<SDL_GameControllerButton> buttons;
    int leftX, leftY, rightX, rightY;
    std::set<int> keys;
  };
  // Pushes in two directions hold two keys, as the diagonal rows show. The edge of the dead zone
  // belongs to it: kStickDeadZone holds nothing, and one step more holds D. The A button and the
  // right stick must leave the snapshot empty.
  const std::vector<Case> cases = {
      {"d-pad up", {SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 0, 0, 0, {key::W}},
      {"d-pad left", {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0, 0, 0, 0, {key::A}},
      {"d-pad down", {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0, 0, 0, 0, {key::S}},
      {"d-pad right", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 0, 0, 0, 0, {key::D}},
      {"d-pad up and right",
       {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
       0,
       0,
       0,
       0,
       {key::W, key::D}},
      {"Start", {SDL_CONTROLLER_BUTTON_START}, 0, 0, 0, 0, {key::Escape}},
      {"Back", {SDL_CONTROLLER_BUTTON_BACK}, 0, 0, 0, 0, {key::Escape}},
      {"A is the mouse button, not a key", {SDL_CONTROLLER_BUTTON_A}, 0, 0, 0, 0, {}},
      {"B, X, Y and the shoulders hold nothing",
       {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
       0,
       0,
       0,
       0,
       {}},
      {"left stick right", {}, kFull, 0, 0, 0, {key::D}},
      {"left stick left", {}, -kFull - 1, 0, 0, 0, {key::A}},
      {"left stick up", {}, 0, -kFull - 1, 0, 0, {key::W}},
      {"left stick down", {}, 0, kFull, 0, 0, {key::S}},
      {"left stick just past the dead zone", {}, kStickDeadZone + 1, 0, 0, 0, {key::D}},
      {"left stick at the edge of the dead zone", {}, kStickDeadZone, -kStickDeadZone, 0, 0, {}},
      {"left stick up and right", {}, 20000, -20000, 0, 0, {key::W, key::D}},
      {"left stick down and left", {}, -20000, 20000, 0, 0, {key::S, key::A}},
      {"left stick right, a little up", {}, kFull, -5000, 0, 0, {key::D}},
      {"right stick moves only the pointer", {}, 0, 0, kFull, kFull, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto button : c.buttons) pad.button(button, true);
    pad.leftStick(c.leftX, c.leftY);
    pad.rightStick(c.rightX, c.rightY);
    EXPECT_EQ(keysDown(), c.keys);
    // Nothing changed on the pad in between, so a key that was shown only as a tap would be
    // missing here.
    EXPECT_EQ(keysDown(), c.keys) << "still held in the next snapshot";
    for (const auto button : c.buttons) pad.button(button, false);
    pad.leftStick(0, 0);
    pad.rightStick(0, 0);
    EXPECT_EQ(keysDown(), std::set<int>{}) << "released with the pad";
    // Throws away the pointer motion and the clicks that this case made, so they do not pile up
    // for the next one.
    mouseEvents();
  }
}

TEST_F(SdlGamepadTest, ATapBetweenTwoSnapshotsShowsInTheNextOne) {
  ASSERT_TRUE(screenUp) << device.lastError();
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  // Shows that nothing is held at the start, so what appears later comes from the taps.
  EXPECT_EQ(keysDown(), std::set<int>{});
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  device.mouseActive();  // the device takes SDL's events between the game's looks
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  // Button and stick both mean A, so two taps of different kinds must still show as one key.
  pad.leftStick(-kFull, 0);
  device.mouseActive();
  pad.leftStick(0, 0);
  device.mouseActive();
  EXPECT_EQ(keysDown(), (std::set<int>{key::A}));
  EXPECT_EQ(keysDown(), std::set<int>{}) << "a tap shows once";

  // Taps while the player is in another window are not kept for later.
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  device.mouseActive();
  pad.button(SDL_CONTROLLER_BUTTON_START, false);
  // The Start tap is already noticed but not yet shown when the focus goes. The refused snapshot
  // must drop it, or Escape would appear when the focus is back.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  EXPECT_EQ(keysDown(), std::set<int>{-1}) << "no snapshot without the focus";
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&gained);
  EXPECT_EQ(keysDown(), std::set<int>{});
}

TEST_F(SdlGamepadTest, TheAButtonIsTheLeftMouseButton) {
  ASSERT_TRUE(screenUp) << device.lastError();
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  EXPECT_EQ(mouseEvents(), std::vector<std::string>{});
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(mouseEvents(), std::vector<std::string>{"down 1"});
  EXPECT_EQ(mouseEvents(), std::vector<std::string>{}) << "one press, one event";
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(mouseEvents(), std::vector<std::string>{"up 1"});
  // Press and release are both taken in by the device before the events are read. Comparing only
  // the final state would show no change and lose the click.
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  device.mouseActive();
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(mouseEvents(), (std::vector<std::string>{"down 1", "up 1"})) << "a quick click is kept whole";
}

TEST_F(SdlGamepadTest, SticksMoveThePointerAtMouseSpeedWithoutLeaps) {
  ASSERT_TRUE(screenUp) << device.lastError();
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  // Over 30 ms a full push moves 27 pixels; longer gaps count as 50 ms, at most 45 pixels.
  const int least = static_cast<int>(kPointerFullSpeed * 0.030);
  // Sleep may last longer than asked, so the upper limit comes from the longest gap that counts,
  // not from the 30 ms.
  const int most = static_cast<int>(kPointerFullSpeed * kPointerLongestGapMs / 1000.0);
  struct Case {
    const char* what;
    int leftX, leftY, rightX, rightY;
    int signX, signY;  // -1, 0 or 1: the direction the pointer must take
  };
  const std::vector<Case> cases = {
      {"right stick right", 0, 0, kFull, 0, 1, 0},
      {"right stick up", 0, 0, 0, -kFull - 1, 0, -1},
      {"right stick down and left", 0, 0, -kFull, kFull, -1, 1},
      {"left stick left", -kFull, 0, 0, 0, -1, 0},
      {"both sticks inside the dead zone", kStickDeadZone - 1, 0, 0, -(kStickDeadZone - 1), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pad.leftStick(c.leftX, c.leftY);
    pad.rightStick(c.rightX, c.rightY);
    const auto [dx, dy] = pointerMotionOver(30);
    // A diagonal push shares the speed between the two directions.
    const int caseLeast = c.signX != 0 && c.signY != 0 ? least * 7 / 10 : least;
    for (const auto& [moved, sign] : {std::pair{dx, c.signX}, std::pair{dy, c.signY}}) {
      if (sign == 0) {
        EXPECT_EQ(moved, 0);
      } else {
        // Multiplying by the sign makes motion in the wanted direction positive: -30 with sign -1
        // is 30. Motion the wrong way turns negative and fails the lower limit.
        EXPECT_GE(moved * sign, caseLeast);
        EXPECT_LE(moved * sign, most);
      }
    }
  }
  pad.leftStick(0, 0);
  pad.rightStick(kFull, 0);
  // At 27 pixels in 30 ms, 300 ms would make 270; the limit on the gap holds it to 45.
  EXPECT_LE(pointerMotionOver(300).first, most) << "a long gap does not make the pointer leap";

  // A small push aims finely: a quarter of the way past the dead zone is a sixteenth of the speed.
  pad.rightStick(kStickDeadZone + (kFull - kStickDeadZone) / 4, 0);
  const int slow = pointerMotionOver(40).first;
  EXPECT_GE(slow, 1);
  EXPECT_LE(slow, static_cast<int>(kPointerFullSpeed / 16 * kPointerLongestGapMs / 1000.0) + 1);
}

TEST_F(SdlGamepadTest, PadsComeAndGoWhileTheGameRunsAndAGoneOneHoldsNothing) {
  ASSERT_TRUE(screenUp) << device.lastError();
  EXPECT_EQ(device.gamepadsOpen(), 0);
  VirtualPad first;
  VirtualPad second;
  ASSERT_TRUE(first.plugged() && second.plugged()) << SDL_GetError();
  // This snapshot is taken for its side effect: it lets the device see that the pads were plugged
  // in, before they are counted.
  keysDown();
  EXPECT_EQ(device.gamepadsOpen(), 2);

  first.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  first.button(SDL_CONTROLLER_BUTTON_A, true);
  second.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // The keys of all pads are put together into one snapshot.
  EXPECT_EQ(keysDown(), (std::set<int>{key::W, key::D}));
  EXPECT_EQ(mouseEvents(), std::vector<std::string>{"down 1"});

  // Unplugged with Right and A still down, and no release will come from it. The device has to let
  // go of D and send the button-up itself, or both would stay held.
  first.unplug();
  EXPECT_EQ(keysDown(), std::set<int>{key::W}) << "the other pad still holds its key";
  EXPECT_EQ(mouseEvents(), std::vector<std::string>{"up 1"});
  EXPECT_EQ(device.gamepadsOpen(), 1);

  second.unplug();
  EXPECT_EQ(keysDown(), std::set<int>{});
  EXPECT_EQ(device.gamepadsOpen(), 0);

  VirtualPad third;
  third.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  // There was no look at the device between plugging in and pressing, so opening the pad and
  // reading its held button must happen within this one snapshot.
  EXPECT_EQ(keysDown(), std::set<int>{key::S}) << "a pad plugged in later plays at once";
  third.unplug();
  device.shutdown();
  EXPECT_EQ(device.gamepadsOpen(), 0);
}

}  // namespace
}  // namespace tromml::platform
