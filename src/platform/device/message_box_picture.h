// The picture of the game's own message box, for desktops that cannot show the system's
// (an X server without core fonts, for one): a title bar with the title, the information
// icon when asked for, the text in lines, and an OK button, drawn with the game's fonts.
// Made by the SDL device's own box window (sdl_message_box.h); pure, so tests look at it.
#pragma once

#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/types.h"

namespace tromml::platform {

struct BoxRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct MessageBoxPicture {
  Image image;
  BoxRect titleBar;
  BoxRect icon;  // empty without the information icon
  BoxRect text;
  BoxRect okButton;
};

// Colours of the box: dark text on a light face, so it reads over any game picture.
inline constexpr Pixel kBoxFace = 0xF0F0F0;
inline constexpr Pixel kBoxBorder = 0x303030;
inline constexpr Pixel kBoxTitleBar = 0x23405F;
inline constexpr Pixel kBoxTitleText = 0xFFFFFF;
inline constexpr Pixel kBoxText = 0x000000;
inline constexpr Pixel kBoxButton = 0xDCDCDC;
inline constexpr Pixel kBoxIcon = 0x2F6FD0;

// The text's lines: split at line ends, a line wider than maxWidth broken at spaces, and a
// word wider than maxWidth broken where the line is full.
std::vector<std::string> wrapMessageText(FontStore& fonts, FontHandle font, const std::string& text, int maxWidth);

MessageBoxPicture drawMessageBoxPicture(FontStore& fonts, const std::string& title, const std::string& text,
                                        MessageIcon icon);

}  // namespace tromml::platform
