// In the browser a page runs one game, on its own copy of the player's folder (web/levels.js
// brings the browser's storage in and keeps what the game writes): no other editor can have
// the level open in that copy, so every lock is this game's and no lock file is made, which
// would only be kept in the browser's storage with the player's levels.
#include "platform/file_lock.h"

namespace tromml::platform {

FileLock takeFileLock(const std::string&) {
  FileLock lock;
  lock.outcome = LockOutcome::Taken;
  return lock;
}

void releaseFileLock(const std::string&) {}

}  // namespace tromml::platform
