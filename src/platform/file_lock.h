// A lock beside a file the player edits, so that two editors never work on one file
// unawares: a file holding the number of the process that has it open, made new (O_EXCL,
// never through a link, in the player's folder only), removed when that process lets go.
// A lock whose process is gone (killed, crashed) is stale and is taken over.
//
// Called by the level editor (editor/level_lock.cpp). The browser's page has one of its own
// (web/file_lock_web.cpp).
#pragma once

#include <string>

namespace tromml::platform {

enum class LockOutcome {
  Taken,          // this process holds the lock now
  HeldElsewhere,  // a live process holds it (`holder`)
  Failed,         // no lock could be made (`error`): a link in its place, a folder that refuses
};

struct FileLock {
  LockOutcome outcome = LockOutcome::Failed;
  long holder = 0;    // the process that holds it, for HeldElsewhere
  std::string error;  // one line naming the lock file, for Failed
};

// Takes the lock file `path` (a game name relative to the working folder) for this process.
// Nothing is made while the working folder is the installed data.
FileLock takeFileLock(const std::string& path);

// Removes the lock file `path` when it names this process; another's is left alone.
void releaseFileLock(const std::string& path);

}  // namespace tromml::platform
