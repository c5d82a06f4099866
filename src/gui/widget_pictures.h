// The pictures of a widget, drawn into its sprites when it is made or renewed:
// outlines, fills and captions in the style colours. Called by createWidget only.
#pragma once

#include <string>

#include "gui/widget.h"
#include "platform/platform.h"

namespace tromml::gui {

// The colour of a progress bar's fill (red 0, green 0, blue 200).
inline constexpr platform::Colour kProgressFillColour = platform::colourFromRgb(0, 0, 200);

// True for the types that get pictures: "button", "frame", "label" and "progress".
bool typeHasPictures(const std::string& type);
// Makes the sprites the widget's type needs, each width x height; a sprite that cannot
// be made (zero, negative or huge sizes) stays 0.
void createWidgetSprites(platform::Platform& platform, Widget& widget);
// Draws the type's pictures over what the sprites hold. `text` is the caption of labels
// and the value of progress bars; buttons always show their own record's text.
void drawWidgetPictures(platform::Platform& platform, const StyleColours& colours, const Widget& widget,
                        const std::string& text);
// The outline ring drawn once more over the normal picture (the option "border").
void drawBorderRing(platform::Platform& platform, const StyleColours& colours, const Widget& widget);
// How many of the progress bar's inner columns a value fills: the value, clamped to
// 0..100, as a share of the inner width (width - 3), rounded down.
int progressFillWidth(int width, int value);

}  // namespace tromml::gui
