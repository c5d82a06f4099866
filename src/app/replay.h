// Plays an input recording back through the real game on a given device (the headless one,
// or the SDL one to watch) and prints the state the game ends in, one screen long.
//
// main() calls runReplay for --replay; tests compare endStateSummary of a recorded game
// with the summary of its replay.
#pragma once

#include <ostream>
#include <string>

#include "app/game_state.h"
#include "platform/device/device.h"
#include "platform/device/input_recording.h"

namespace tromml::app {

// Screen state, level, screen, position, coins, lives and the frames run, one per line.
std::string endStateSummary(const GameState& state, int frames);

// What a game about to start (in the editor when `edit`) is recorded as starting with: the
// editor's level, or the shared level it plays at once, by its code (a race by its
// challenge's code: the level and the run raced against, a run without a step for a race
// alone).
platform::RecordedSession recordedSessionOf(const GameState& state, bool edit);

// Exit codes of a replay: played to its end; or the file was unreadable or the game went
// out of step with it.
inline constexpr int kReplayPlayed = 0;
inline constexpr int kReplayFailed = 1;

// Replays the recording at path on the device (the replay answers its clock and input)
// and writes the summary to out, and the reason it failed to errors. A file too large to
// be a recording is refused from its size, before it is read.
int runReplay(platform::Device& device, const std::string& path, std::ostream& out, std::ostream& errors);

}  // namespace tromml::app
