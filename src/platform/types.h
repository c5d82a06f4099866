// Basic vocabulary shared by the platform and the game above it.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

namespace tromml::platform {

// A handle to one kind of object the platform keeps: sprites, sounds, fonts and open files
// each have a type of their own, so the compiler refuses one where another is asked for (a
// sound drawn, a sprite played). kNone (0 inside, and what a handle starts as) means "none"
// for each, and every operation given it does nothing. Freed handles are never handed out
// again. The number inside is the platform's own; a plain number becomes a handle only
// where one is written down (the platform handing one out, a test's made-up handle).
template <typename Kind>
class Handle {
 public:
  static const Handle kNone;

  constexpr Handle() = default;
  explicit constexpr Handle(std::int32_t value) : value_(value) {}
  constexpr std::int32_t value() const { return value_; }
  constexpr bool none() const { return value_ == 0; }
  friend constexpr bool operator==(Handle, Handle) = default;
  friend constexpr auto operator<=>(Handle, Handle) = default;
  friend std::ostream& operator<<(std::ostream& out, Handle handle) { return out << handle.value_; }

 private:
  std::int32_t value_ = 0;
};

template <typename Kind>
constexpr Handle<Kind> Handle<Kind>::kNone{};

using SpriteHandle = Handle<struct SpriteKind>;
using SoundHandle = Handle<struct SoundKind>;
using FontHandle = Handle<struct FontKind>;
using FileHandle = Handle<struct FileKind>;

// Where drawing goes (startDrawing): the screen's back buffer, or a sprite. A target made
// of no sprite is no target, and drawing onto it does nothing.
class DrawTarget {
 public:
  // No target.
  constexpr DrawTarget() = default;
  static constexpr DrawTarget backBuffer() {
    DrawTarget target;
    target.backBuffer_ = true;
    return target;
  }
  // A sprite is a target as it stands.
  constexpr DrawTarget(SpriteHandle sprite) : sprite_(sprite) {}  // NOLINT(google-explicit-constructor)
  constexpr bool isBackBuffer() const { return backBuffer_; }
  // The sprite drawn into; none for the back buffer.
  constexpr SpriteHandle sprite() const { return sprite_; }
  constexpr bool none() const { return !backBuffer_ && sprite_.none(); }
  friend constexpr bool operator==(DrawTarget, DrawTarget) = default;

 private:
  bool backBuffer_ = false;
  SpriteHandle sprite_;
};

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

// How many keys the game tells apart: every scan code (below) is less than this.
inline constexpr int kKeyCount = 256;

// Keyboard scan codes (PC set 1) of the keys the game, the editor and its text field read:
// the one place they are written.
namespace key {
inline constexpr int Escape = 1;
inline constexpr int Digit1 = 2;
inline constexpr int Digit0 = 11;
inline constexpr int Backspace = 14;
inline constexpr int W = 17;
inline constexpr int Y = 21;
inline constexpr int Enter = 28;
inline constexpr int LeftCtrl = 29;
inline constexpr int A = 30;
inline constexpr int S = 31;
inline constexpr int D = 32;
inline constexpr int G = 34;
inline constexpr int LeftShift = 42;
inline constexpr int Z = 44;
inline constexpr int V = 47;
inline constexpr int RightShift = 54;
inline constexpr int F5 = 63;
inline constexpr int F6 = 64;
inline constexpr int RightCtrl = 157;
inline constexpr int Home = 199;
inline constexpr int PageUp = 201;
inline constexpr int Left = 203;
inline constexpr int Right = 205;
inline constexpr int End = 207;
inline constexpr int PageDown = 209;
inline constexpr int Delete = 211;
// The key of a digit, 0 to 9: the row of digits runs 1 to 9, then 0.
constexpr int digit(int value) { return value == 0 ? Digit0 : Digit1 + value - 1; }
}  // namespace key

// The game's mouse buttons, as the mouse questions and recordings number them.
namespace mouse_button {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 3;
}  // namespace mouse_button

// Modifiers held at some time while a key was down.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
};

enum class MessageIcon { None, Information };

// Drawing mode bits for drawingMode(): 0 filled boxes and text on a white box.
inline constexpr int kModeTransparentText = 1;
inline constexpr int kModeOutline = 4;

}  // namespace tromml::platform

template <typename Kind>
struct std::hash<tromml::platform::Handle<Kind>> {
  std::size_t operator()(tromml::platform::Handle<Kind> handle) const noexcept {
    return std::hash<std::int32_t>{}(handle.value());
  }
};
