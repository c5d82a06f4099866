// The whole game on the headless device, played through a recorder into a file: the base
// of the tests and tools that make a recording to replay. Each tick is one 10 ms frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/game_driver.h"
#include "app/game_state.h"
#include "platform/device/headless_device.h"
#include "platform/device/recording_device.h"
#include "platform/platform.h"

namespace tromml::testing {

struct RecordedGame {
  static constexpr std::uint32_t kFrameMs = 10;

  explicit RecordedGame(const std::string& recording, const platform::RecordedSession& session = {})
      : recorder(device, recording, session) {}

  void tick() {
    device.advance(kFrameMs);
    if (driver.running()) driver.frame();
    ++frames;
  }
  // Keys pressed together for one frame and let go in the next.
  void press(std::initializer_list<int> codes) {
    for (const int code : codes) device.setKey(code, true);
    tick();
    for (const int code : codes) device.setKey(code, false);
    tick();
  }
  // A left click at (x, y): the pointer first pushed into the top left corner.
  void click(int x, int y) {
    device.pushMouseMotion(-5000, -5000);
    device.pushMouseMotion(x, y);
    tick();
    device.pushMouseButton(1, true);
    tick();
    device.pushMouseButton(1, false);
    tick();
  }
  std::string currentMap() const {
    return state.play.levels.current() != nullptr ? state.play.levels.current()->map : "";
  }

  platform::HeadlessDevice device;
  platform::RecordingDevice recorder;
  platform::Platform platform{recorder};
  GameState state;
  app::GameDriver driver{state, platform};
  int frames = 0;
};

}  // namespace tromml::testing
