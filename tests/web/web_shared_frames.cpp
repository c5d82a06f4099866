// Makes what the web page's check compares a shared level's link with: the real game on
// the headless device, in the working directory (a copy of the runtime folder), plays the
// share code as --play does, and once the start pause is over writes every different frame
// it shows standing still for two seconds (the coins' pictures take turns) as binary PPMs
// PREFIX-1.ppm, PREFIX-2.ppm, ...; prints how many. Exit code 0 when the code was taken.
//
//   web_shared_frames CODE PREFIX
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/share_code.h"
#include "platform/types.h"
#include "support/headless_game.h"
#include "support/menu_play.h"
#include "web/ppm_file.h"

namespace {

using tromml::testing::writePpm;

constexpr std::uint32_t kFrameMs = 10;
constexpr int kStillFrames = 200;
constexpr std::size_t kMostPictures = 8;

struct SharedGame : tromml::testing::HeadlessGame {
  void tick() {
    device.advance(kFrameMs);
    frames(1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: web_shared_frames CODE PREFIX\n";
    return 2;
  }
  tromml::game::SharedLevel level;
  std::string reason;
  if (!tromml::game::decodeShareCode(argv[1], level, reason)) {
    std::cerr << "web_shared_frames: " << reason << '\n';
    return 1;
  }
  const std::filesystem::path data = std::filesystem::current_path();
  SharedGame game;  // in a folder of its own, with a copy of the data
  std::filesystem::copy(data, game.dir.path(), std::filesystem::copy_options::recursive);
  game.state.sharedLevel = level;
  if (!game.driver.start()) return 1;
  game.device.keepPresentedFrames(true);
  game.tick();
  tromml::testing::waitOutTheStartPause(game);
  std::vector<std::vector<tromml::platform::Pixel>> pictures;
  for (int i = 0; i < kStillFrames && pictures.size() < kMostPictures; ++i) {
    game.tick();
    const std::vector<tromml::platform::Pixel>& frame = game.device.presentedFrame();
    bool seen = false;
    for (const auto& picture : pictures) seen = seen || picture == frame;
    if (!seen) pictures.push_back(frame);
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::string path = std::string(argv[2]) + "-" + std::to_string(i + 1) + ".ppm";
    if (!writePpm(path, game.device.screenWidth(), game.device.screenHeight(), pictures[i])) return 1;
  }
  std::cout << pictures.size() << '\n';
  return 0;
}
