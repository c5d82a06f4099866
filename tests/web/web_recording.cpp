// Makes what the web page's check compares with on the desktop: the real game on the
// headless device, run in the working directory (a copy of the runtime folder), shows its
// first menu frame (written to the second argument as a binary PPM), clicks "F1 NEW GAME"
// and walks level 1 of the default campaign along the level compiler's route into level 2,
// recorded into the file named by the first argument. Prints the end state the way the
// desktop's --replay does; exit code 0 when the route was played and recorded.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/replay.h"
#include "platform/types.h"
#include "support/campaign_route.h"
#include "support/menu_play.h"
#include "support/recorded_game.h"
#include "web/ppm_file.h"

namespace {

using tromml::testing::RecordedGame;
using tromml::testing::writePpm;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: web_recording RECORDING MENU_PPM\n";
    return 2;
  }
  const std::string route = tromml::testing::routeOf("01_wiese.map");
  if (route.empty()) {
    std::cerr << "web_recording: no route through 01_wiese.map\n";
    return 1;
  }
  RecordedGame game(argv[1]);
  if (!game.recorder.ok() || !game.driver.start()) {
    std::cerr << "web_recording: cannot start: " << game.recorder.error() << '\n';
    return 1;
  }
  game.device.keepPresentedFrames(true);
  game.tick();
  if (!writePpm(argv[2], game.device.screenWidth(), game.device.screenHeight(), game.device.presentedFrame())) {
    std::cerr << "web_recording: cannot write the menu frame to " << argv[2] << '\n';
    return 1;
  }
  tromml::testing::clickNewGame(game);
  game.tick();
  tromml::testing::waitOutTheStartPause(game);
  for (std::size_t i = 0; i < route.size() && game.currentMap() == "01_wiese.lvl"; ++i) {
    tromml::testing::stepWith(game, tromml::testing::keyOfRouteLetter(route[i]));
  }
  for (int i = 0; i < 20; ++i) game.tick();
  if (game.currentMap() != "02_bach.lvl") {
    std::cerr << "web_recording: the route did not finish level 1\n";
    return 1;
  }
  std::cout << tromml::app::endStateSummary(game.state, game.frames);
  game.recorder.shutdown();
  if (!game.recorder.finish()) {
    std::cerr << "web_recording: " << game.recorder.error() << '\n';
    return 1;
  }
  return 0;
}
