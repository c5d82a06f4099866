// The default game's data files: which files artgen writes and in which format, and
// the writing itself. Called by artgen and by the tools' tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art_canvas.h"

namespace tromml::tools::art {

// The resource list's file name in the data folder.
inline constexpr const char* kResourceListName = "ressources.txt";

// The file names (no folder) of every picture and sound of the default game, as the asset
// table (resources/default_assets.h) names them.
std::vector<std::string> gameFileNames();

// The names of gameFileNames that artgen has no painter for: none, or the run fails.
std::vector<std::string> unpaintedFileNames();

// The default game's resource list, written from the asset table.
std::string resourceList();

// Writes every picture and sound, then the resource list, into `folder`, which must exist.
// Returns false, after a message on stderr for each, when any file could not be made or
// written (a file of the table that artgen cannot paint among them).
bool writeGameFiles(const std::string& folder);

// Writes the art sheet as a PNG file; false on failure.
bool writeSheet(const std::string& path);

}  // namespace tromml::tools::art
