// The records of the widget toolkit: a widget, the five style colours, and the toolkit's
// state (the widget list, the colours and the button clicked in this frame).
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "state/cursor_list.h"

namespace tromml::gui {

struct StyleColours {
  platform::Colour background = 0;
  platform::Colour foreground = 0;
  platform::Colour border = 0;
  platform::Colour background_over = 0;
  platform::Colour foreground_over = 0;
};

struct Widget {
  std::string type;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string text;
  std::string id;
  platform::SpriteHandle normalSprite;
  platform::SpriteHandle hoverSprite;
};

struct Toolkit {
  CursorList<Widget> widgets;   // in drawing order: a later widget lies over an earlier one
  std::string clickedWidgetId;  // the button clicked in this frame, "" when none
  StyleColours styleColours;
};

}  // namespace tromml::gui
