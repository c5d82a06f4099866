// The player's files beyond the file system the game sees: on the desktop a file written
// is on the disk and nothing more is needed; the browser page keeps the player's folder in
// the browser's own storage, file by file, which it brings up to date when told
// (platform/web/file_keeping_web.cpp, web/player_files.js).
//
// Called by file_writing.cpp after it wrote or removed a file, and by the level editor's
// save around the files one save writes.
#pragma once

#include <string>

namespace tromml::platform {

// A file of the player's (its name in the file system, as the game opened it) was written or
// removed: to be kept wherever the platform keeps them.
void playerFileChanged(const std::string& path);

// The files one save writes (a level and the level list), kept together or not at all.
// Made before the save reads what it changes: until it ends no other game (another tab of
// the page) changes the player's files, and what others changed before is in the player's
// folder by then. keep() ends it: true when the platform keeps every file written since it
// was made, else false with the reason (one line) in `reason`; those files are then as the
// platform kept them before. Ended without keep(), what was written is kept as any file is.
class PlayerFilesChange {
 public:
  PlayerFilesChange();
  ~PlayerFilesChange();
  PlayerFilesChange(const PlayerFilesChange&) = delete;
  PlayerFilesChange& operator=(const PlayerFilesChange&) = delete;

  bool keep(std::string& reason);

 private:
  int ticket_ = 0;  // the page's number of this change; 0 once it ended, or where the disk keeps the files
};

}  // namespace tromml::platform
