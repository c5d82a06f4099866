// The font files the browser page ships, and which of them serves a face name where there
// is no fontconfig: the names fontconfig maps to Liberation (Arial, Helvetica, Times New
// Roman, Courier New, ...) get that face, every other name DejaVu Sans, as on the desktop;
// ":bold" (or a weight or style naming bold) after the name gives the bold file.
// Used by the browser's font lookup (web/font_lookup_web.cpp) and by the web build, which
// copies these files into the page.
#pragma once

#include <span>
#include <string>

namespace tromml::platform {

// The file names of the shipped fonts.
std::span<const char* const> shippedFontFiles();

// The shipped file (one of shippedFontFiles()) for a face name in fontconfig's
// "family:style" form.
std::string shippedFontFor(const std::string& face);

}  // namespace tromml::platform
