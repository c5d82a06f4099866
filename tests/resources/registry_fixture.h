// Shared set-up of the registry tests: a scratch folder that becomes the working
// directory (the resource list names paths relative to it), small pictures and sounds
// written there with the content tools' writers, and a fresh headless game session.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image_writer.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "platform/scratch_dir.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::resources::testing {

inline constexpr std::uint32_t kMagentaPixel = 0xFF00FF;
inline constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

inline tools::Picture filledPicture(int width, int height, std::uint32_t pixel) {
  return tools::Picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), pixel)};
}

inline std::vector<std::uint8_t> shortWave() {
  return tools::encodeWav(std::vector<std::int16_t>(400, 1000), 22050, 1);
}

inline std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A platform on a headless device with pictures and sounds working, and an empty registry.
struct Session {
  platform::HeadlessDevice device;
  platform::Platform pf{device};
  Registry registry;
  FrameClock clock;

  Session() {
    pf.initBaseServices();
    pf.initSprites();
    pf.initSound();
  }
  const std::vector<platform::HeadlessDevice::MessageBoxShown>& boxes() const { return device.messageBoxes(); }
  std::vector<ResourceEntry> entries() const { return {registry.resources.begin(), registry.resources.end()}; }
};

// Runs each test inside its own scratch folder, with ./data/ in it.
class RegistryTest : public ::testing::Test {
 protected:
  static constexpr const char* kListName = "./data/ressources.txt";

  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.file(""));
    std::filesystem::create_directories("data");
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  void write(const std::string& path, const std::string& bytes) { dir_.write(path, bytes); }
  void write(const std::string& path, const std::vector<std::uint8_t>& bytes) { write(path, asText(bytes)); }

  // Writes the resource list and loads it into the session.
  int load(Session& session, const std::string& listText) {
    write(kListName, listText);
    return loadResourceList(session.registry, session.pf, kListName);
  }

  // True when the loaded picture (all magenta) is keyed with magenta: a fully keyed
  // picture touches nothing, one keyed with black is solid everywhere.
  static bool keyedMagenta(Session& session, platform::SpriteHandle allMagenta) {
    const platform::SpriteHandle solid = session.pf.createSprite(8, 8);
    session.pf.setTransparentColour(solid, platform::kMagenta);  // black pixels count as solid
    const bool touches = session.pf.spritePixelCollision(allMagenta, 0, 0, solid, 0, 0);
    session.pf.freeSprite(solid);
    return !touches;
  }

  platform::testing::ScratchDir dir_;
  std::filesystem::path previous_;
};

}  // namespace tromml::resources::testing
