// A sprite's pixels as game colours, row by row; empty when the handle is no sprite.
// Tests compare whole pictures (banners, widgets) with it.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tromml::testing {

inline std::vector<platform::Colour> spritePixels(platform::Platform& platform, platform::SpriteHandle sprite) {
  std::vector<platform::Colour> pixels;
  if (!platform.isSprite(sprite)) return pixels;
  for (int y = 0; y < platform.spriteHeight(sprite); ++y) {
    for (int x = 0; x < platform.spriteWidth(sprite); ++x) pixels.push_back(platform.spritePixel(sprite, x, y));
  }
  return pixels;
}

}  // namespace tromml::testing
