/*
 * Draws text in three offset passes and stacks the display's lines by a running y that the caller
 * keeps between calls.
 */
#include "app/hud.h"

#include <string>

namespace tromml::app {

namespace {

constexpr std::int32_t kHudLineAdvance = 18;

// The three passes of a heads-up display line: a dark text with a red fringe above left
// and below right.
struct HudPass {
  int dx;
  int dy;
  platform::Colour colour;
};
// The dark pass comes last so that it lies over both reds, leaving only their edges as the fringe.
constexpr HudPass kHudPasses[] = {
    {9, -1, platform::colourFromRgb(155, 5, 5)},
    {11, 1, platform::colourFromRgb(255, 5, 5)},
    {10, 0, platform::colourFromRgb(5, 5, 5)},
};

void drawHudLine(std::int32_t& hudY, platform::Platform& platform, const std::string& text) {
  // Moved on before drawing: from 0, the coins land at 18 and the lives at 36.
  hudY += kHudLineAdvance;
  drawHudText(0, hudY, text, platform);
}

}  // namespace

std::int32_t hudLineY(int line) { return kHudLineAdvance * (line + 1); }

void drawHudText(int x, std::int32_t y, const std::string& text, platform::Platform& platform) {
  platform.startDrawing(platform::DrawTarget::backBuffer());
  platform.drawingMode(platform::kModeTransparentText);
  for (const HudPass& pass : kHudPasses) {
    // With x 0 the dark text starts at 10, the reds at 9 and 11.
    platform.drawText(x + pass.dx, y + pass.dy, text, pass.colour);
  }
  platform.stopDrawing();
}

void drawHud(const game::PlayState& play, const game::LevelHeader& level, std::int32_t& hudY,
             platform::Platform& platform) {
  drawHudLine(
      hudY, platform,
      "COINS : " + platform::numberToText(play.player.coins) + " von " + platform::numberToText(level.totalCoins));
  drawHudLine(hudY, platform, "LEBEN : " + platform::numberToText(play.lives));
}

}  // namespace tromml::app
