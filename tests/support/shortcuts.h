// A shortcut typed on the headless device as a hand types it: Ctrl (and Shift) held, the
// key pressed for a frame and released, then the modifiers let go. For the tests of the
// editor's shortcuts, whichever game runs the frames.
#pragma once

#include "platform/device/headless_device.h"
#include "platform/types.h"

namespace tromml::testing {

// runFrame() runs one frame of the game.
template <typename RunFrame>
void ctrlTap(platform::HeadlessDevice& device, int key, bool shift, RunFrame runFrame) {
  device.setKey(platform::key::LeftCtrl, true);
  if (shift) device.setKey(platform::key::LeftShift, true);
  device.setKey(key, true);
  runFrame();
  device.setKey(key, false);
  runFrame();
  device.setKey(platform::key::LeftShift, false);
  device.setKey(platform::key::LeftCtrl, false);
  runFrame();
}

}  // namespace tromml::testing
