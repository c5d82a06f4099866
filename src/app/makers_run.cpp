/*
 * Both functions build the shared level anew from the editor's state at the moment of the call.
 * The first hands a checked run to keepBestRun; the second gets the best run back through
 * raceOfBestRun and encodes it with the level.
 */
#include "app/makers_run.h"

#include <iostream>
#include <sstream>

#include "app/best_runs.h"
#include "app/run_check.h"
#include "editor/editor_share.h"

namespace tromml::app {

void keepMakersRun(GameState& state) {
  const RunTaker& taker = state.playTestRun;
  // Leaves silently, before the level is built; only a failed check is reported.
  if (taker.tooLong || !state.keepsRuns) return;
  const game::SharedLevel level = editor::sharedLevelOfEdited(state.editor);
  std::string reason;
  if (!checkRun(level, taker.run, reason)) {
    std::cerr << "tromml: the play-test's run is not kept: " << reason << '\n';
    return;
  }
  keepBestRun(level, taker.run, std::cerr);
}

std::optional<std::string> shareCodeWithMakersRun(const editor::EditorState& editor, std::string& makersTime,
                                                  std::string& reason) {
  makersTime.clear();
  const game::SharedLevel level = editor::sharedLevelOfEdited(editor);
  std::ostringstream ignored;  // a best run that is not there or no longer wins: the level alone
  const std::optional<Race> best = raceOfBestRun(level, ignored);
  if (best && best->rival) {
    // When this encoding fails, the level's own code is tried next, so reason may hold text
    // although a code is returned: test the optional, not the reason.
    if (std::optional<std::string> code = game::encodeChallengeCode(level, best->rival->run, reason)) {
      makersTime = game::runTimeText(best->rival->time);
      return code;
    }
  }
  return game::encodeShareCode(level, reason);
}

}  // namespace tromml::app
