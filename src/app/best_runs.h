// The player's best runs, one a level, known by the level's content (game::levelContentKey)
// and kept in the player's folder in "best_runs.txt": a line a level, its key, a blank and
// its run (game::encodeRunCode). The file is written whole or not at all, never through a
// link (platform/file_writing.h), and read only up to kMaxBestRunsBytes; a line the game
// cannot read is kept as it is. A kept run counts only once it is checked again on its
// level. Used by --race (main) and the race's win (app/race_mode.h).
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

#include "app/race.h"
#include "game/run.h"
#include "game/share_code.h"

namespace tromml::app {

inline constexpr const char* kBestRunsFile = "best_runs.txt";
// A few thousand levels' runs; a larger file is not read, nor written over.
inline constexpr std::size_t kMaxBestRunsBytes = std::size_t{4} << 20;

// The race against the level's best run kept, checked; alone (no rival) when none is kept
// or the one kept is refused, which `errors` is told in one line.
std::optional<Race> raceOfBestRun(const game::SharedLevel& level, std::ostream& errors);

// Keeps the run as the level's best when none is kept or it is faster than the one kept.
// True when it was kept; false when it was not better, or (with one line to `errors`) when
// the file could not be read or written: the file is then as it was.
bool keepBestRun(const game::SharedLevel& level, const game::Run& run, std::ostream& errors);

}  // namespace tromml::app
