// The default game's data files: which files artgen writes and in which format, and
// the writing itself. Called by artgen and by the tools' tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art_canvas.h"

namespace tromml::tools::art {

// The file names (no folder) of every picture and sound of the default game.
std::vector<std::string> gameFileNames();

// Writes every picture and sound into `folder`, which must exist. Returns false, after
// a message on stderr for each, when any file could not be encoded or written.
bool writeGameFiles(const std::string& folder);

// Writes the art sheet as a PNG file; false on failure.
bool writeSheet(const std::string& path);

}  // namespace tromml::tools::art
