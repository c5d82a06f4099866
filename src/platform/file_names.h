// File names as they cross into the file system. The game names files in its 8-bit code
// page; Linux names them in UTF-8. Called by files.cpp wherever a name reaches a system
// call, so everything above the platform keeps code-page names.
#pragma once

#include <string>
#include <vector>

namespace tromml::platform {

// The name under which the file system keeps the file the game calls `name`:
//   1. the name in UTF-8, when a file (or folder, or link) of that name exists;
//   2. else the bytes as they stand, when such a file exists: a name written in the code
//      page on an old disk, or a name that already was UTF-8;
//   3. else the name in UTF-8, the name a new file gets.
// Plain ASCII names are the same in every case.
std::string fileSystemName(const std::string& name);

// The folder and file names of a path, in order, without empty and "." parts.
std::vector<std::string> pathParts(const std::string& name);

}  // namespace tromml::platform
