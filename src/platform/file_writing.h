// Writing a file the player keeps (a level made in the editor, the level list): whole or
// not at all, and only in the folder its name says.
//
// Called by the level editor's save.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tromml::platform {

// Writes `bytes` as the file `path` (a game name, in the code page): they go to a new
// temporary file in the same folder, which is flushed to the disk and then renamed over
// the old file, so a crash or a full disk leaves either the old file or the new one, never
// half of one. Each folder on the way is entered without following a symbolic link and
// ".." is refused; a link or anything but a plain file in the file's place is not written
// through or over. The new file is readable by all and writable by its owner (0644).
// False with the reason in `error` (one line, naming the file) when anything fails; the
// old file is then as it was and no temporary file is left.
bool writeFileWhole(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace tromml::platform
