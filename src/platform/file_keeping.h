// The player's files beyond the file system the game sees: on the desktop a file written
// is on the disk and nothing more is needed; the browser page keeps the player's folder in
// the browser's own storage, which it brings up to date when told (platform/web/).
//
// Called by file_writing.cpp after it wrote or removed a file.
#pragma once

namespace tromml::platform {

// A file of the player's changed: to be kept wherever the platform keeps them.
void playerFilesChanged();

}  // namespace tromml::platform
