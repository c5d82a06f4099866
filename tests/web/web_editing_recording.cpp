// Makes the desktop's editing recording the web page's check replays: the real game on the
// headless device, in the working directory (a copy of the runtime folder), starts in the
// editor on a new level (as `tromml --record FILE --edit level13.lvl` does), paints a cell,
// saves with Ctrl+S and leaves with Escape, recorded into the file named by the argument.
// Prints the end state the way the desktop's --replay does; exit code 0 when the level was
// saved and the session recorded.
//
//   web_editing_recording RECORDING
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>

#include "app/replay.h"
#include "platform/types.h"
#include "support/recorded_game.h"

namespace {

using tromml::testing::RecordedGame;

constexpr const char* kLevel = "level13.lvl";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web_editing_recording RECORDING\n";
    return 2;
  }
  namespace key = tromml::platform::key;
  RecordedGame game(argv[1], tromml::platform::RecordedSession{true, kLevel, {}});
  game.state.editor.document.map = kLevel;
  if (!game.recorder.ok() || !game.driver.start(true)) {
    std::cerr << "web_editing_recording: cannot start: " << game.recorder.error() << '\n';
    return 1;
  }
  for (int i = 0; i < 5; ++i) game.tick();
  game.click(10 * 32 + 5, 10 * 32 + 5);
  game.press({key::LeftCtrl, key::S});
  game.press({key::Escape});
  for (int i = 0; i < 5 && game.driver.running(); ++i) game.tick();
  if (!std::filesystem::exists(std::string("data/levels/") + kLevel)) {
    std::cerr << "web_editing_recording: the editor did not save " << kLevel << '\n';
    return 1;
  }
  std::cout << tromml::app::endStateSummary(game.state, game.frames);
  if (game.driver.running()) game.recorder.shutdown();
  if (!game.recorder.finish()) {
    std::cerr << "web_editing_recording: " << game.recorder.error() << '\n';
    return 1;
  }
  return 0;
}
