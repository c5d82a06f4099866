// Writing a file the player keeps (a level made in the editor, the level list): whole or
// not at all, and only in the folder its name says.
//
// Called by the level editor's save and its recovery file. The platform keeps what they wrote or removed (file_keeping.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tromml::platform {

// Why nothing is written while the working folder is the installed data (files.h).
inline constexpr const char* kInstalledDataReason = "the installed data is never written";

// The temporary file of a save of NAME is ".NAME." with so many letters and digits and this
// end (player_folder.h clears those that killed saves left).
inline constexpr std::size_t kTemporaryLetters = 8;
inline constexpr const char* kTemporarySuffix = ".new";

// Writes `bytes` as the file `path` (a game name, in the code page): they go to a new
// temporary file in the same folder, which is flushed to the disk and then renamed over
// the old file, so a crash or a full disk leaves either the old file or the new one, never
// half of one. Each folder on the way is entered without following a symbolic link and
// ".." is refused; a folder on the way that only the installed data has is made in the
// player's folder (files.h). A link or anything but a plain file in the file's place is not
// written through or over, nor is a file its owner made read-only (its mode says so, even
// to the superuser). A replaced file keeps its permissions; a new one is readable by all
// and writable by its owner (0644).
// Nothing is written while the working folder is the installed data (files.h).
// False with the reason in `error` (one line, naming the file) when anything fails; the
// old file is then as it was and no temporary file is left.
bool writeFileWhole(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Removes the plain file `path` (a game name); a link in its place is removed itself, never
// what it points to. Nothing when there is no such file, or while the working folder is the
// installed data.
void removeFile(const std::string& path);

}  // namespace tromml::platform
