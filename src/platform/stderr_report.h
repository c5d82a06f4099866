// One line on stderr for everything the game refuses from its data folders (a file over
// its size limit, a picture past the picture budget, a file it would not create), so a
// player who swapped in a folder can see why something is missing. The game goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tromml::platform {

// Writes "tromml: " and the message as one line to stderr.
void reportRefused(std::string_view message);

// True, after the line "<path>: <what> larger than N MiB, <outcome>", when a file of
// `size` bytes is over its limit of `maxBytes`.
bool refusedForSize(const std::string& path, std::int64_t size, std::int64_t maxBytes, std::string_view what,
                    std::string_view outcome);

}  // namespace tromml::platform
