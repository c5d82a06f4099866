// The web page's own controls reach the game as a mouse and keys: a tap is a click at its
// point of the frame wherever the game's pointer was, pressed in one sample and let go in the
// next; a long press is a button held down that follows the finger until it is let go; a
// swipe or an on-screen button is a key down in one snapshot. The page device
// (platform/web/page_device.cpp) answers the game through PageInput as this device does.
#include "platform/web/page_input.h"

#include <gtest/gtest.h>

#include "platform/device/forwarding_device.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace tromml::platform {
namespace {

class ControlledDevice final : public ForwardingDevice {
 public:
  explicit ControlledDevice(Device& inner) : ForwardingDevice(inner) {}
  bool readKeyboard(bool (&down)[256]) override { return input.readKeyboard(inner(), down); }
  bool takeMouseEvent(MouseEvent& event) override { return input.takeMouseEvent(inner(), event); }

  PageInput input;
};

class PageInputTest : public ::testing::Test {
 protected:
  PageInputTest() : device(headless), pf(device) {
    pf.initBaseServices();
    pf.initSprites();
    pf.initKeyboard();
    pf.initMouse();
    pf.openScreen(kScreenWidth, kScreenHeight, 32, "Tromml 1.0");
  }

  int buttonDowns() {
    int downs = 0;
    MouseEvent event;
    for (int sample = 0; sample < 100; ++sample) {
      while (device.input.takeMouseEvent(headless, event)) downs += event.kind == MouseEvent::Kind::ButtonDown;
    }
    return downs;
  }

  HeadlessDevice headless;
  ControlledDevice device;
  Platform pf;
};

TEST_F(PageInputTest, AClickLandsOnItsPointWhereverThePointerWasAndLetsGoInTheNextSample) {
  for (const auto& [fromX, fromY, x, y] : {std::array{0, 0, 451, 216}, std::array{1000, 700, 451, 216},
                                           std::array{500, 300, 0, 0}, std::array{3, 3, 1023, 767}}) {
    headless.pushMouseMotion(fromX - pf.mouseX(), fromY - pf.mouseY());
    pf.examineMouse();
    ASSERT_EQ(pf.mouseX(), fromX);
    device.input.click(x, y);
    EXPECT_TRUE(device.input.pending());
    pf.examineMouse();
    EXPECT_EQ(pf.mouseX(), x) << "from " << fromX << "," << fromY;
    EXPECT_EQ(pf.mouseY(), y) << "from " << fromX << "," << fromY;
    EXPECT_TRUE(pf.mouseButtonDown(1)) << "pressed in the first sample";
    pf.examineMouse();
    EXPECT_FALSE(pf.mouseButtonDown(1)) << "let go in the next";
    EXPECT_FALSE(device.input.pending());
  }
}

TEST_F(PageInputTest, TheMouseOwnEventsFollowAClick) {
  device.input.click(100, 100);
  headless.pushMouseMotion(5, 7);
  pf.examineMouse();
  pf.examineMouse();
  pf.examineMouse();
  EXPECT_EQ(pf.mouseX(), 105);
  EXPECT_EQ(pf.mouseY(), 107);
}

TEST_F(PageInputTest, PointsOutsideTheFrameAreRefusedAndWaitingClicksAreBounded) {
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{1024, 0}, std::pair{0, 768},
                             std::pair{-2147483647 - 1, 2147483647}}) {
    device.input.click(x, y);
    EXPECT_FALSE(device.input.pending()) << x << "," << y;
  }
  for (std::size_t i = 0; i < PageInput::kMaxPendingClicks + 5; ++i) device.input.click(10, 10);
  EXPECT_EQ(buttonDowns(), static_cast<int>(PageInput::kMaxPendingClicks));
}

TEST_F(PageInputTest, AHeldPressFollowsItsDragsInsideTheFrameUntilLetGo) {
  device.input.press(100, 200, 1);
  device.input.press(300, 300, 1);  // refused: one press at a time
  device.input.click(300, 300);     // refused as well
  pf.examineMouse();
  EXPECT_TRUE(pf.mouseButtonDown(1));
  EXPECT_EQ(pf.mouseX(), 100);
  device.input.dragTo(160, 180);
  pf.examineMouse();
  EXPECT_TRUE(pf.mouseButtonDown(1)) << "held while dragged";
  EXPECT_EQ(pf.mouseX(), 160);
  EXPECT_EQ(pf.mouseY(), 180);
  device.input.dragTo(5000, -40);  // kept inside the frame
  pf.examineMouse();
  EXPECT_EQ(pf.mouseX(), kScreenWidth - 1);
  EXPECT_EQ(pf.mouseY(), 0);
  device.input.release();
  pf.examineMouse();
  EXPECT_FALSE(pf.mouseButtonDown(1));
  EXPECT_FALSE(device.input.pending());
  device.input.dragTo(10, 10);  // nothing without a press
  device.input.release();
  EXPECT_FALSE(device.input.pending());
}

TEST_F(PageInputTest, TheEraseButtonClicksAndOtherButtonsAreRefused) {
  device.input.click(40, 50, mouse_button::Right);
  pf.examineMouse();
  EXPECT_TRUE(pf.mouseButtonDown(mouse_button::Right));
  EXPECT_FALSE(pf.mouseButtonDown(mouse_button::Left));
  pf.examineMouse();
  EXPECT_FALSE(pf.mouseButtonDown(mouse_button::Right));
  for (const int refused : {0, mouse_button::Middle, 4, -1}) {
    device.input.click(40, 50, refused);
    EXPECT_FALSE(device.input.pending()) << refused;
  }
}

TEST_F(PageInputTest, ALetGoIsNeverDroppedWhenTheStepsAreFull) {
  device.input.press(10, 10, 1);
  for (int i = 0; i < 200; ++i) device.input.dragTo(20 + i % 50, 20 + i % 30);  // more than are kept
  device.input.release();
  for (int sample = 0; sample < 100; ++sample) pf.examineMouse();
  EXPECT_FALSE(pf.mouseButtonDown(1));
  EXPECT_FALSE(device.input.pending());
}

TEST_F(PageInputTest, AKeyIsDownInOneSnapshotOnlyAndWaitsWhileTheKeyboardIsLost) {
  device.input.pressKey(32);  // D
  device.input.pressKey(1);   // Escape
  for (const int refused : {0, -1, 256}) device.input.pressKey(refused);
  headless.setKeyboardLost(true);
  bool down[256] = {};
  EXPECT_FALSE(device.readKeyboard(down));
  EXPECT_TRUE(device.input.pending());
  headless.setKeyboardLost(false);
  ASSERT_TRUE(device.readKeyboard(down));
  int held = 0;
  for (const bool key : down) held += key;
  EXPECT_TRUE(down[32]);
  EXPECT_TRUE(down[1]);
  EXPECT_EQ(held, 2);
  bool next[256] = {};
  ASSERT_TRUE(device.readKeyboard(next));
  EXPECT_FALSE(next[32]) << "let go in the next snapshot";
  EXPECT_FALSE(device.input.pending());
}

}  // namespace
}  // namespace tromml::platform
