// The resource registry: names bound to pictures and sounds by the resource list.
//   loadResourceList  start-up, once, with "./data/ressources.txt"
//   lookupResource    everyone who draws a picture, tests a collision or plays a sound
//   releaseResources  the frame loop, when Escape quits
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::resources {

// A resource list is a few hundred lines; a larger file than this is not read: a line on
// stderr, and the message box of a list that cannot be read.
inline constexpr std::int64_t kMaxResourceListBytes = std::int64_t{16} << 20;

// 1 when the file was read to its end, 0 when it could not be read at all.
int loadResourceList(GameState& state, platform::Platform& platform, const std::string& fileName);
// Reads the resource lines of a file already open (which stays open), as loadResourceList
// does after opening its file; fuzzers feed it memory files.
void loadResourceListFromFile(GameState& state, platform::Platform& platform, platform::FileHandle file);
// The picture or sound handle bound to the name (advancing an animated entry), 0 for none.
std::int32_t lookupResource(GameState& state, const std::string& name);
void releaseResources(GameState& state, platform::Platform& platform);

}  // namespace tromml::resources
