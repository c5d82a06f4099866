// Tromml: the program entry. Reads the options, then owns the device, the platform and the
// game state and hands them to the game; returns the game's exit code. Without options the
// game runs full screen with its data in the working directory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/best_runs.h"
#include "app/game_driver.h"
#include "app/options.h"
#include "app/race.h"
#include "app/replay.h"
#include "app/shared_level_input.h"
#include "editor/level_names.h"
#include "game/share_code.h"
#include "game/shared_map.h"
#include "platform/code_page.h"
#include "platform/device/headless_device.h"
#include "platform/device/recording_device.h"
#include "platform/device/sdl_device.h"
#include "platform/files.h"
#include "platform/quit_signals.h"

namespace {

constexpr int kExitBadOptions = 2;
constexpr int kExitRecordingFailed = 3;

int play(const tromml::app::Options& options, std::optional<tromml::game::SharedLevel> sharedLevel,
         std::optional<tromml::app::Race> race) {
  tromml::GameState state;
  state.editor.document.map = tromml::platform::asCodePageText(options.editMap);
  state.sharedLevel = std::move(sharedLevel);
  state.race = std::move(race);
  tromml::platform::SdlDevice screen(tromml::platform::DisplaySettings{!options.window, options.scale});
  std::unique_ptr<tromml::platform::RecordingDevice> recorder;
  tromml::platform::Device* device = &screen;
  if (!options.recordFile.empty()) {
    recorder = std::make_unique<tromml::platform::RecordingDevice>(screen, options.recordFile,
                                                                   tromml::app::recordedSessionOf(state, options.edit));
    if (!recorder->ok()) {
      std::cerr << "tromml: --record: " << recorder->error() << '\n';
      return kExitBadOptions;
    }
    device = recorder.get();
  }
  tromml::platform::catchQuitSignals();
  tromml::platform::Platform platform(*device);
  const int exitCode = tromml::app::runGame(state, platform, options.edit);
  // Only a game that ran replaces the file named; one that did not start leaves it be.
  if (recorder && exitCode == tromml::app::kExitOk && !recorder->finish()) {
    std::cerr << "tromml: " << recorder->error() << '\n';
    return kExitRecordingFailed;
  }
  return exitCode;
}

int replay(const tromml::app::Options& options) {
  if (options.window) {
    tromml::platform::SdlDevice screen(tromml::platform::DisplaySettings{false, options.scale});
    return tromml::app::runReplay(screen, options.replayFile, std::cout, std::cerr);
  }
  tromml::platform::HeadlessDevice headless;
  headless.setMessageBoxesToStderr(true);
  return tromml::app::runReplay(headless, options.replayFile, std::cout, std::cerr);
}

// --share: the level's code on stdout.
int share(const std::string& map) {
  tromml::platform::HeadlessDevice headless;
  tromml::platform::Platform platform(headless);
  platform.initBaseServices();
  std::string reason;
  const std::optional<tromml::game::SharedLevel> level =
      tromml::game::sharedLevelOfMap(platform, tromml::platform::asCodePageText(map), reason);
  const std::optional<std::string> code = level ? tromml::game::encodeShareCode(*level, reason) : std::nullopt;
  if (!code) {
    std::cerr << "tromml: --share: " << reason << '\n';
    return kExitBadOptions;
  }
  std::cout << *code << '\n';
  return tromml::app::kExitOk;
}

// --play: the level of a code, of a link holding one, or of a file holding either (named
// from where the player was) or of standard input for "-", with a challenge's run. Nothing,
// after a line on stderr, when it is refused.
std::optional<tromml::game::DecodedCode> sharedCodeToPlay(const std::string& what) {
  std::string reason;
  std::optional<tromml::game::DecodedCode> decoded =
      what == "-" ? tromml::app::sharedCodeInStream(std::cin, reason) : tromml::app::sharedCodeIn(what, reason);
  if (!decoded) std::cerr << "tromml: --play: " << reason << '\n';
  return decoded;
}

// A challenge's race, its run checked on its level by the data folder's game; a run that
// does not win it is refused with a line on stderr, and the level is played alone.
std::optional<tromml::app::Race> raceToPlay(const tromml::game::DecodedCode& decoded) {
  if (!decoded.challenge) return std::nullopt;
  std::string reason;
  std::optional<tromml::app::Race> race = tromml::app::raceOfCode(decoded, reason);
  if (!race)
    std::cerr << "tromml: --play: the challenge's run is refused (" << reason << "); the level is played alone\n";
  return race;
}

// --race: the level of the data folder raced against the best run kept of it, or alone.
int raceLevel(const tromml::app::Options& options) {
  tromml::platform::HeadlessDevice headless;
  tromml::platform::Platform platform(headless);
  platform.initBaseServices();
  std::string reason;
  std::optional<tromml::game::SharedLevel> level =
      tromml::game::sharedLevelOfMap(platform, tromml::platform::asCodePageText(options.raceMap), reason);
  if (!level) {
    std::cerr << "tromml: --race: " << reason << '\n';
    return kExitBadOptions;
  }
  std::optional<tromml::app::Race> race = tromml::app::raceOfBestRun(*level, std::cerr);
  return play(options, std::move(level), std::move(race));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  tromml::app::Options options;
  std::string error;
  if (!tromml::app::parseOptions(args, options, error)) {
    std::cerr << "tromml: " << error << '\n';
    return kExitBadOptions;
  }
  if (options.help) {
    std::cout << tromml::app::usageText();
    return tromml::app::kExitOk;
  }
  if (options.version) {
    std::cout << tromml::app::versionText();
    return tromml::app::kExitOk;
  }
  // A name the editor opens as no level (the level list, a recovery file) is refused at once.
  if (const std::string refused = tromml::editor::refusedLevelName(tromml::platform::asCodePageText(options.editMap));
      options.edit && !options.editMap.empty() && !refused.empty()) {
    std::cerr << "tromml: --edit: " << refused << '\n';
    return kExitBadOptions;
  }
  std::optional<tromml::game::DecodedCode> shared;
  if (!options.playShared.empty()) {
    shared = sharedCodeToPlay(options.playShared);
    if (!shared) return kExitBadOptions;
  }
  // Files named on the command line are where the player was, not in the data folder.
  for (std::string* file : {&options.recordFile, &options.replayFile, &options.underDir}) {
    if (file->empty()) continue;
    std::error_code problem;
    *file = std::filesystem::absolute(*file, problem).string();
    if (problem) {
      std::cerr << "tromml: cannot find the working folder (" << problem.message() << "); name files from /\n";
      return kExitBadOptions;
    }
  }
  if (!options.dataDir.empty() && ::chdir(options.dataDir.c_str()) != 0) {
    std::perror(("tromml: " + options.dataDir).c_str());
    return kExitBadOptions;
  }
  tromml::platform::setInstalledDataFolder(options.underDir);
  if (!options.shareMap.empty()) return share(options.shareMap);
  if (!options.raceMap.empty()) return raceLevel(options);
  if (!options.replayFile.empty()) return replay(options);
  if (!shared) return play(options, std::nullopt, std::nullopt);
  std::optional<tromml::app::Race> race = raceToPlay(*shared);
  return play(options, std::move(shared->level), std::move(race));
}
