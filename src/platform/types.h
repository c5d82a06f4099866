// Basic vocabulary shared by the platform and the game above it.
#pragma once

#include <cstdint>

namespace tromml::platform {

// Integer handles; 0 always means "none". Freed handles are never handed out again.
using SpriteHandle = std::int32_t;
using SoundHandle = std::int32_t;
using FontHandle = std::int32_t;
using FileHandle = std::int32_t;

// The drawing target that stands for the screen's back buffer in startDrawing().
inline constexpr SpriteHandle kBackBuffer = -1;

// A game colour: red + 256 * green + 65536 * blue, held in a signed 32-bit integer.
using Colour = std::int32_t;

// A pixel as the platform stores it: 0x00RRGGBB.
using Pixel = std::uint32_t;

constexpr Colour colourFromRgb(int red, int green, int blue) {
  return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr Pixel pixelFromColour(Colour colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr Colour colourFromPixel(Pixel pixel) {
  return static_cast<Colour>(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}

inline constexpr Colour kBlack = 0;
inline constexpr Colour kWhite = 16777215;
inline constexpr Colour kMagenta = 16711935;

// Keyboard scan codes (PC set 1) of the keys the game reads.
namespace key {
inline constexpr int Escape = 1;
inline constexpr int W = 17;
inline constexpr int A = 30;
inline constexpr int S = 31;
inline constexpr int D = 32;
}  // namespace key

enum class MessageIcon { None, Information };

// Drawing mode bits for drawingMode(): 0 filled boxes and text on a white box.
inline constexpr int kModeTransparentText = 1;
inline constexpr int kModeOutline = 4;

}  // namespace tromml::platform
