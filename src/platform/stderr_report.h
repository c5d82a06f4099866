// One line on stderr for everything the game refuses from its data folders (a file over
// its size limit, a picture past the picture budget, a file it would not create), so a
// player who swapped in a folder can see why something is missing. The game goes on.
#pragma once

#include <string_view>

namespace tromml::platform {

// Writes "tromml: " and the message as one line to stderr.
void reportRefused(std::string_view message);

}  // namespace tromml::platform
