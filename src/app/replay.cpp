#include "app/replay.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "app/game_driver.h"
#include "editor/level_names.h"
#include "game/share_code.h"
#include "platform/device/replay_device.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tromml::app {

namespace {

// A frame records about 50 bytes: an hour of play at 100 frames a second is about 20 MB,
// so this holds about twelve hours. A larger file is refused before it is read; the page
// refuses it too, with the figure the build reads from here (cmake/web_game_constants.cmake).
constexpr std::int64_t kMaxRecordingBytes = std::int64_t{256} << 20;

// Why the file at path cannot be a recording, judged from its size; "" when it may be read.
std::string sizeProblem(const std::string& path) {
  const std::int64_t size = platform::fileSizeOf(path);
  if (size == -1) return "no such file";
  if (size == -2) return "a folder, not a recording";
  if (size > kMaxRecordingBytes) {
    return std::to_string(size) + " bytes, more than the " + std::to_string(kMaxRecordingBytes >> 20) +
           " MiB a recording may have";
  }
  return "";
}

std::string currentLevel(const game::PlayState& play) {
  const game::LevelEntry* level = play.levels.current();
  return level != nullptr ? level->map : "(none)";
}

// Sets the game up to start as the recording says: on the main menu, in the editor on its
// level, on the shared level of its code, or racing the run of a challenge's code. False,
// with the reason, when the code, its run or the level's name is refused. A replay keeps
// none of the player's runs.
bool startAsRecorded(const platform::RecordedSession& session, GameState& state, std::string& reason) {
  if (!session.map.empty()) reason = editor::refusedLevelName(session.map);
  if (!reason.empty()) {
    reason = "the recorded level: " + reason;
    return false;
  }
  state.editor.document.map = session.map;
  state.keepsRuns = false;
  if (session.sharedCode.empty()) return true;
  game::DecodedCode decoded;
  if (!game::decodeChallengeCode(session.sharedCode, decoded, reason)) {
    reason = "the recorded shared level: " + reason;
    return false;
  }
  if (decoded.challenge && decoded.run && decoded.run->steps.empty()) {
    state.race = Race{};  // a race alone
  } else if (decoded.challenge) {
    state.race = raceOfCode(decoded, reason);
    if (!state.race) return false;
  }
  state.sharedLevel = std::move(decoded.level);
  return true;
}

}  // namespace

platform::RecordedSession recordedSessionOf(const GameState& state, bool edit) {
  platform::RecordedSession session{edit, state.editor.document.map, {}};
  std::string reason;
  if (state.sharedLevel && state.race) {
    // A race alone is recorded as a challenge without a step.
    const game::Run rival = state.race->rival ? state.race->rival->run : game::Run{};
    session.sharedCode = game::encodeChallengeCode(*state.sharedLevel, rival, reason).value_or("");
  } else if (state.sharedLevel) {
    session.sharedCode = game::encodeShareCode(*state.sharedLevel, reason).value_or("");
  }
  return session;
}

std::string endStateSummary(const GameState& state, int frames) {
  const game::PlayState& play = state.play;
  const game::LevelHeader& level = state.levelData.level;
  std::ostringstream text;
  text << "screen state: " << state.screenState << (game::isGameOver(play) ? " (game over)" : "") << '\n'
       << "level:        " << currentLevel(play) << " (levels started: " << play.levelsStarted << ")\n"
       << "screen:       " << play.screenIndex << '\n'
       << "position:     " << play.player.x << ", " << play.player.y << '\n'
       << "coins:        " << play.player.coins << " of " << level.totalCoins << '\n'
       << "lives:        " << play.lives << '\n'
       << "frames:       " << frames << '\n';
  return text.str();
}

int runReplay(platform::Device& device, const std::string& path, std::ostream& out, std::ostream& errors) {
  if (const std::string problem = sizeProblem(path); !problem.empty()) {
    errors << "tromml: cannot read the recording " << path << ": " << problem << '\n';
    return kReplayFailed;
  }
  auto bytes = platform::readWholeFile(path, static_cast<std::size_t>(kMaxRecordingBytes));
  if (!bytes) {
    errors << "tromml: cannot read the recording " << path << ": not a readable file\n";
    return kReplayFailed;
  }
  platform::ReplayDevice replay(device, std::move(*bytes));
  if (!replay.headerValid()) {
    errors << "tromml: " << path << ": " << replay.problem() << '\n';
    return kReplayFailed;
  }
  platform::Platform platform(replay);
  GameState state;
  GameDriver driver(state, platform);
  // The game starts as it was recorded: on the main menu, in the editor on its level, or on
  // the shared level.
  if (std::string reason; !startAsRecorded(replay.session(), state, reason)) {
    errors << "tromml: " << path << ": " << reason << '\n';
    return kReplayFailed;
  }
  if (!driver.start(replay.session().edit)) {
    errors << "tromml: the game did not start\n";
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
    errors << "replay stopped early: the game quit before the recording ended\n";
    return kReplayFailed;
  }
  if (!replay.problem().empty()) {
    errors << "replay stopped early: " << replay.problem() << '\n';
    return kReplayFailed;
  }
  return kReplayPlayed;
}

}  // namespace tromml::app
