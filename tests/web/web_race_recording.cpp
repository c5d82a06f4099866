// Makes the race the web page's check gets its challenge from: the real game on the headless
// device, in the working directory (a copy of the runtime folder), races the level of a share
// code alone (as --race does with no best run kept), steered along a route of R, L, U and D
// (levelc route), to the win and back to the menu, recorded as the game records a race. The
// real program's --replay of the recording then prints the challenge the win gives.
// Exit code 0 when the race was won and recorded.
//
//   web_race_recording CODE ROUTE RECORDING
#include <iostream>
#include <string>

#include "app/race.h"
#include "app/replay.h"
#include "game/share_code.h"
#include "support/campaign_route.h"
#include "support/menu_play.h"
#include "support/recorded_game.h"

namespace {

// Frames after the route's last step, enough for the coins left in its way and the result.
constexpr int kMostFramesToTheMenu = 2000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: web_race_recording CODE ROUTE RECORDING\n";
    return 2;
  }
  tromml::game::SharedLevel level;
  std::string reason;
  if (!tromml::game::decodeShareCode(argv[1], level, reason)) {
    std::cerr << "web_race_recording: " << reason << '\n';
    return 1;
  }
  tromml::GameState alone;  // what the recording says it starts as: the level raced alone
  alone.sharedLevel = level;
  alone.race = tromml::app::Race{};
  tromml::testing::RecordedGame game(argv[3], tromml::app::recordedSessionOf(alone, false));
  game.state.sharedLevel = alone.sharedLevel;
  game.state.race = alone.race;
  game.state.keepsRuns = false;  // the data folder is a copy for the page's check
  if (!game.recorder.ok() || !game.driver.start()) {
    std::cerr << "web_race_recording: cannot start: " << game.recorder.error() << '\n';
    return 1;
  }
  game.tick();
  tromml::testing::waitOutTheStartPause(game);
  const std::string route = argv[2];
  for (std::size_t i = 0; i < route.size() && game.state.screenState == tromml::app::ScreenState::Race; ++i) {
    tromml::testing::stepWith(game, tromml::testing::keyOfRouteLetter(route[i]));
  }
  for (int i = 0; i < kMostFramesToTheMenu && game.state.screenState == tromml::app::ScreenState::Race; ++i) {
    game.tick();
  }
  if (game.state.screenState != tromml::app::kMainScreen) {
    std::cerr << "web_race_recording: the route did not win the race\n";
    return 1;
  }
  game.driver.quit();
  if (!game.recorder.finish()) {
    std::cerr << "web_race_recording: " << game.recorder.error() << '\n';
    return 1;
  }
  return 0;
}
