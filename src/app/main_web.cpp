// Tromml in a browser page: the program entry of the web build. Plays a game from the data
// folder the page preloaded (or, for a link holding a level, that level), recording it, and
// tells the page when it ended and where the recording is; the page can then offer it for
// saving, and its "Play again" calls tromml_play for the next game, in the same page and with
// the page's files as they are. tromml_replay, which the page calls with a recording it was
// given, replays it on the headless device and hands the page the end state the desktop's
// --replay prints (or why the recording was refused). tromml_click and tromml_press_key are
// the page's touch controls.
#include <malloc.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "app/game_driver.h"
#include "app/replay.h"
#include "game/share_code.h"
#include "platform/device/headless_device.h"
#include "platform/device/recording_device.h"
#include "platform/device/sdl_device.h"
#include "platform/web/page_device.h"
#include "platform/web/page_messages.h"

namespace {

// Where the page preloads the runtime folder, and where the played game's recording goes.
constexpr const char* kDataFolder = "/game";
constexpr const char* kRecordingFolder = "/recordings";
constexpr const char* kRecordingFile = "/recordings/played.trr";

// The page device of the game being played; null between games.
tromml::platform::PageDevice* playing = nullptr;

// The level of the page's link (...#level=CODE), played at once as --play plays it. A
// refused one is said on the page (and on stderr), and the game starts as usual.
std::optional<tromml::game::SharedLevel> levelOfThePagesLink() {
  const std::string fragment = tromml::platform::pageFragment();
  if (fragment.find(tromml::game::kShareLinkMark) == std::string::npos) return std::nullopt;
  tromml::game::SharedLevel level;
  std::string reason;
  if (tromml::game::decodeShareCode(tromml::game::shareCodeIn(fragment), level, reason)) return level;
  std::cerr << "tromml: the link's level: " << reason << '\n';
  tromml::platform::tellPageSharedLevelRefused(reason);
  return std::nullopt;
}

}  // namespace

// One game, from start-up to its end, recorded; the page hears how it ended. -1 when a game
// is already being played.
extern "C" int tromml_play() {
  if (playing != nullptr) return -1;
  // The page is the window: the canvas is the frame's size and the page scales it.
  tromml::platform::SdlDevice screen(tromml::platform::DisplaySettings{false, 1});
  tromml::platform::PageDevice page(screen);
  auto recorder = std::make_unique<tromml::platform::RecordingDevice>(page, kRecordingFile);
  tromml::platform::Device* device = recorder->ok() ? static_cast<tromml::platform::Device*>(recorder.get()) : &page;

  playing = &page;
  int exitCode = 0;
  {
    tromml::platform::Platform platform(*device);
    tromml::GameState state;
    state.sharedLevel = levelOfThePagesLink();
    exitCode = tromml::app::runGame(state, platform);
  }
  playing = nullptr;
  const bool recorded = recorder->ok() && exitCode == tromml::app::kExitOk && recorder->finish();
  if (!recorded) std::cerr << "tromml: the game was not recorded: " << recorder->error() << '\n';
  tromml::platform::tellPageGameEnded(exitCode, recorded ? kRecordingFile : "");
  return exitCode;
}

// A tap on the picture: a click of the left button at (x, y) of the frame.
extern "C" void tromml_click(int x, int y) {
  if (playing != nullptr) playing->click(x, y);
}

// A swipe, an on-screen arrow or the "Menu" button: a key by PC scan code, pressed and let go.
extern "C" void tromml_press_key(int pcScanCode) {
  if (playing != nullptr) playing->pressKey(pcScanCode);
}

// The bytes the game holds on its heap, for the page's probe to see that a game leaves
// nothing behind.
extern "C" double tromml_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// The page's request to replay the recording at path (a file it wrote into the page's file
// system); the result reaches the page through tellPageReplayDone.
extern "C" int tromml_replay(const char* path) {
  std::ostringstream summary;
  std::ostringstream errors;
  tromml::platform::HeadlessDevice headless;
  const int exitCode = tromml::app::runReplay(headless, path != nullptr ? path : "", summary, errors);
  tromml::platform::tellPageReplayDone(exitCode, summary.str(), errors.str());
  return exitCode;
}

int main() {
  std::error_code failed;
  std::filesystem::current_path(kDataFolder, failed);
  if (failed) {
    tromml::platform::tellPageGameEnded(1, "");
    return 1;
  }
  std::filesystem::create_directories(kRecordingFolder, failed);
  return tromml_play();
}
