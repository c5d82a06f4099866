// A headless platform with the screen open, helpers to steer the mouse and to read
// presented frames; and with an empty toolkit beside it, the fixture of the toolkit's tests.
#pragma once

#include <string>

#include "gui/widget.h"
#include "gui/widgets.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace tromml::gui::testing {

// The five style colours the toolkit tests draw in: all different, none black or white.
inline StyleColours distinctColours() {
  StyleColours colours;
  colours.background = platform::colourFromRgb(10, 120, 30);
  colours.foreground = platform::colourFromRgb(250, 240, 100);
  colours.border = platform::colourFromRgb(200, 60, 20);
  colours.background_over = platform::colourFromRgb(30, 40, 160);
  colours.foreground_over = platform::colourFromRgb(240, 170, 240);
  return colours;
}

// The screen colour under every widget pass; no widget colour uses it.
inline constexpr platform::Colour kClearColour = platform::colourFromRgb(90, 90, 90);

class HeadlessScreen {
 public:
  HeadlessScreen() : pf(device) {
    pf.initBaseServices();
    pf.initSprites();
    pf.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, "Tromml 1.0");
  }

  // Moves the pointer to (x, y) and samples the mouse, as the frame loop does.
  void pointAt(int x, int y) {
    device.pushMouseMotion(x - pf.mouseX(), y - pf.mouseY());
    pf.examineMouse();
  }
  void holdLeftButton(bool down) {
    device.pushMouseButton(1, down);
    pf.examineMouse();
  }
  // The presented frame's pixel as a game colour.
  platform::Colour screenPixel(int x, int y) const { return platform::colourFromPixel(device.pixelAt(x, y)); }

  platform::HeadlessDevice device;
  platform::Platform pf;
};

class GuiFixture : public HeadlessScreen {
 public:
  // One widget pass on a cleared screen, presented so its pixels can be read.
  void presentWidgetPass() {
    pf.clearScreen(kClearColour);
    processWidgets(toolkit, pf);
    pf.flipBuffers(platform::kFlipMode);
  }

  Toolkit toolkit;
};

}  // namespace tromml::gui::testing
