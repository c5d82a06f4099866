// The whole game on the headless device, in a temporary working directory of its own:
// the base for tests that drive the game frame by frame. Data files the game reads
// (data/ressources.txt, gui.style, data/levels/...) are written into the folder by the test.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/game_driver.h"
#include "app/game_state.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "resources/registry.h"

namespace tromml::testing {

// A fresh temporary folder that is the working directory while the object lives.
class WorkingDir {
 public:
  WorkingDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tromml-game-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      std::filesystem::current_path(path_);
    }
  }
  ~WorkingDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (making its folders) and returns its path.
  std::filesystem::path write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path full = path_ / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

struct HeadlessGame {
  explicit HeadlessGame(std::uint32_t startTick = platform::HeadlessDevice::kDefaultStartTick) : device(startTick) {}

  // Runs frames until the count is reached or the program ends; gives the last outcome.
  app::FrameOutcome frames(int count) {
    app::FrameOutcome outcome = app::FrameOutcome::Continue;
    for (int i = 0; i < count && driver.running(); ++i) outcome = driver.frame();
    return outcome;
  }

  // Presses a key for one frame and releases it in the next.
  app::FrameOutcome tap(int code) {
    device.setKey(code, true);
    frames(1);
    device.setKey(code, false);
    return frames(1);
  }

  // How often the sound of that resource name has been played so far.
  std::size_t timesPlayed(const std::string& sound) {
    const platform::SoundHandle handle = resources::lookupSound(state.registry, sound);
    return static_cast<std::size_t>(std::count_if(device.soundsPlayed().begin(), device.soundsPlayed().end(),
                                                  [&](const auto& record) { return record.handle == handle; }));
  }

  WorkingDir dir;
  platform::HeadlessDevice device;
  platform::Platform platform{device};
  GameState state;
  app::GameDriver driver{state, platform};
};

}  // namespace tromml::testing
