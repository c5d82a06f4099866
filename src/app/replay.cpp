#include "app/replay.h"

#include <sstream>

#include "app/game.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/replay_device.h"

namespace tromml::app {

namespace {

// A recording of hours of play at a few hundred bytes a frame stays far below this.
constexpr std::size_t kMaxRecordingBytes = std::size_t{1} << 30;

std::string currentLevel(const GameState& state) {
  const game::LevelEntry* level = state.levels.current();
  return level != nullptr ? level->map : "(none)";
}

}  // namespace

std::string endStateSummary(const GameState& state, int frames) {
  std::ostringstream text;
  text << "screen state: " << state.screenState << (state.playerDead != 0 ? " (game over)" : "") << '\n'
       << "level:        " << currentLevel(state) << " (levels started: " << state.levelsStarted << ")\n"
       << "screen:       " << state.screenIndex << '\n'
       << "position:     " << state.player.x << ", " << state.player.y << '\n'
       << "coins:        " << state.player.coins << " of " << state.level.totalCoins << '\n'
       << "lives:        " << state.lives << '\n'
       << "frames:       " << frames << '\n';
  return text.str();
}

int runReplay(platform::Device& device, const std::string& path, std::ostream& out) {
  auto bytes = platform::readWholeFile(path, kMaxRecordingBytes);
  if (!bytes) {
    out << "tromml: cannot read the recording " << path << '\n';
    return kReplayFailed;
  }
  platform::ReplayDevice replay(device, std::move(*bytes));
  if (!replay.headerValid()) {
    out << "tromml: " << path << ": " << replay.problem() << '\n';
    return kReplayFailed;
  }
  platform::Platform platform(replay);
  GameState state;
  GameDriver driver(state, platform);
  if (!driver.start()) {
    out << "tromml: the game did not start\n";
    return kReplayFailed;
  }
  int frames = 0;
  while (driver.running() && !replay.finished()) {
    driver.frame();
    ++frames;
  }
  out << endStateSummary(state, frames);
  if (driver.running()) shutdown(platform);
  if (!driver.running() && !replay.finished()) {
    out << "replay stopped early: the game quit before the recording ended\n";
    return kReplayFailed;
  }
  if (!replay.problem().empty()) {
    out << "replay stopped early: " << replay.problem() << '\n';
    return kReplayFailed;
  }
  return kReplayPlayed;
}

}  // namespace tromml::app
