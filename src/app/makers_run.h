// The maker's run: a won play-test keeps its run as the level's best run (app/best_runs.h)
// when it is the maker's fastest, and the editor's share key then gives the level with that
// run as a challenge ("von mir geschafft in ..."), so the maker's friends race the maker.
// Called by the play-test's mode and the editor's share key.
#pragma once

#include <optional>
#include <string>

#include "app/game_state.h"

namespace tromml::app {

// After a won play-test: the run checked on the edited level and kept if it is the best.
void keepMakersRun(GameState& state);

// The code the share key gives: the challenge of the edited level with the best run kept
// of it, checked, and that run's time in `makersTime`; else the level's own code and
// `makersTime` empty. Nothing, with the reason, when the level cannot be shared.
std::optional<std::string> shareCodeWithMakersRun(const editor::EditorState& editor, std::string& makersTime,
                                                  std::string& reason);

}  // namespace tromml::app
