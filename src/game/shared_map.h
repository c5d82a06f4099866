// The shared form of a level of the data folder: its file's objects and its title from
// the level list (the text before the description's first backslash; the file's name
// without its extension when the list does not name it). Used by --share.
#pragma once

#include <optional>
#include <string>

#include "game/share_code.h"
#include "platform/platform.h"

namespace tromml::game {

// The level "./data/levels/" + map; nothing, with a one-line reason, when there is no such
// file, it is a folder, it is over kMaxLevelFileBytes or it cannot be read.
std::optional<SharedLevel> sharedLevelOfMap(platform::Platform& platform, const std::string& map, std::string& reason);

}  // namespace tromml::game
