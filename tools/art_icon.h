// The game's desktop icon: Tromml facing the player, blown up to 64 x 64 pixels, on a
// transparent background. Written by `artgen --icon <file.png>` for the install.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tromml::tools::art {

inline constexpr int kIconSize = 64;

// The icon as a PNG file with alpha.
std::vector<std::uint8_t> encodeIcon();
bool writeIcon(const std::string& path);

}  // namespace tromml::tools::art
