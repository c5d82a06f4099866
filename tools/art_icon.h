// The game's icon: Tromml facing the player, blown up in whole pixels to a square (64 x 64
// for the desktop), on a transparent background. Written by `artgen --icon <file.png>` for
// the install and by `artgen --icon <file.png> <size>` for the web page's manifest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tromml::tools::art {

inline constexpr int kIconSize = 64;
// The sizes an icon may have.
inline constexpr int kMinIconSize = 32;  // Tromml at his own size
inline constexpr int kMaxIconSize = 1024;

// The icon of size x size pixels (kMinIconSize to kMaxIconSize) as a PNG file with alpha.
std::vector<std::uint8_t> encodeIcon(int size = kIconSize);
bool writeIcon(const std::string& path, int size = kIconSize);

}  // namespace tromml::tools::art
