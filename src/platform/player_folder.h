// Files in the player's own folder (the working folder) alone: never the installed data
// under it, never through a symbolic link (in the file's place or on its way) and never by
// way of "..". The editor keeps its recovery files and its locks there, and reads them back
// only from there, so nothing of the installed data is ever offered or removed.
//
// Called by the level editor (editor/editor_recovery.cpp, editor/level_lock.cpp, its save).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tromml::platform {

// What reading a file of the player's folder found.
enum class OwnFileProblem {
  None,
  Missing,
  Link,       // a symbolic link, not followed
  NotPlain,   // a folder, a pipe, a device
  TooLarge,   // more than the bytes asked for
  Unreadable  // the system refused (errno in `error`)
};

struct OwnFile {
  OwnFileProblem problem = OwnFileProblem::Missing;
  int error = 0;
  std::vector<std::uint8_t> bytes;
  std::int64_t modifiedSeconds = 0;  // when the file was last written (seconds since 1970)
};

// The file `path` (a game name, relative to the working folder), at most maxBytes of it:
// a longer one is TooLarge, or with `startOnly` its first maxBytes.
OwnFile readOwnFile(const std::string& path, std::size_t maxBytes, bool startOnly = false);

// The names of the plain files in the player's folder `folder` (a game name), in the code
// page, at most maxNames of them; none when it cannot be read or is a link.
std::vector<std::string> ownFileNames(const std::string& folder, std::size_t maxNames);

// Removes the temporary files that killed saves of the file `path` left beside it (the
// names file_writing.cpp gives them: ".NAME.xxxxxxxx.new"): plain files only, a link of
// such a name is left alone. Gives how many went.
int removeLeftoverTemporaries(const std::string& path);

}  // namespace tromml::platform
