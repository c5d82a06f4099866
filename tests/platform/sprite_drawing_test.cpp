// Drawing a sprite onto the drawing target: into a sprite it gives the pixels the back
// buffer gets from displayTransparentSprite, and a sprite drawn into itself reads what it
// was before.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace tromml::platform {
namespace {

constexpr Colour kMark = colourFromRgb(10, 200, 30);

class SpriteDrawing : public ::testing::Test {
 protected:
  SpriteDrawing() {
    platform.initBaseServices();
    platform.initSprites();
    platform.openScreen(kScreenWidth, kScreenHeight, 32, "test");
    // A 3 x 2 picture: "#k#" over "k##", k its colour key.
    picture = platform.createSprite(3, 2);
    platform.startDrawing(picture);
    platform.drawBox(0, 0, 3, 2, kMagenta);
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 0}, {1, 1}, {2, 1}}) platform.drawBox(x, y, 1, 1, kMark);
    platform.stopDrawing();
    platform.setTransparentColour(picture, kMagenta);
  }

  // Rows of '#' (the picture's colour), 'k' (its key) and '.' (anything else).
  std::string rows(SpriteHandle sprite) const {
    std::string text;
    for (int y = 0; y < platform.spriteHeight(sprite); ++y) {
      for (int x = 0; x < platform.spriteWidth(sprite); ++x) {
        const Colour colour = platform.spritePixel(sprite, x, y);
        text += colour == kMark ? '#' : colour == kMagenta ? 'k' : '.';
      }
      text += '\n';
    }
    return text;
  }

  HeadlessDevice device;
  Platform platform{device};
  SpriteHandle picture;
};

TEST_F(SpriteDrawing, IntoASpriteAsOntoTheBackBuffer) {
  const SpriteHandle target = platform.createSprite(kScreenWidth, kScreenHeight);
  platform.startDrawing(target);
  platform.drawTransparentSprite(picture, -1, 0);
  platform.drawTransparentSprite(picture, 1022, 767);
  platform.drawTransparentSprite(SpriteHandle::kNone, 5, 5);  // no sprite: nothing
  platform.stopDrawing();

  platform.clearScreen(kBlack);
  platform.startDrawing(DrawTarget::backBuffer());
  platform.drawTransparentSprite(picture, -1, 0);
  platform.stopDrawing();
  platform.displayTransparentSprite(picture, 1022, 767);
  platform.flipBuffers(platform::kFlipMode);

  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {1022, 767}, {1023, 767}, {5, 5}}) {
    EXPECT_EQ(device.pixelAt(x, y), pixelFromColour(platform.spritePixel(target, x, y))) << x << "," << y;
  }
  EXPECT_EQ(platform.spritePixel(target, 1, 0), kMark) << "the picture's column 2 at column 1";
  EXPECT_EQ(platform.spritePixel(target, 0, 0), kBlack) << "its key left out";
  EXPECT_EQ(platform.spritePixel(target, 1023, 767), kBlack);
  EXPECT_EQ(platform.spritePixel(target, 1022, 767), kMark);
}

// No sprite, a freed one and a handle the platform never gave (-1 among them) are no
// target: the drawing goes nowhere, neither onto the back buffer nor into a sprite.
TEST_F(SpriteDrawing, NoSpriteOrADeadOneTakesNoDrawing) {
  const SpriteHandle freed = platform.createSprite(4, 4);
  platform.freeSprite(freed);
  for (const SpriteHandle dead : {SpriteHandle{}, freed, SpriteHandle{-1}, SpriteHandle{999}}) {
    platform.clearScreen(kBlack);
    platform.startDrawing(dead);
    platform.drawBox(0, 0, 3, 2, kWhite);
    platform.drawText(0, 0, "x", kWhite);
    platform.drawTransparentSprite(picture, 0, 0);
    platform.stopDrawing();
    platform.flipBuffers(kFlipMode);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}}) EXPECT_EQ(device.pixelAt(x, y), 0u) << dead;
    EXPECT_EQ(rows(picture), "#k#\nk##\n") << dead;
  }
}

TEST_F(SpriteDrawing, ASpriteDrawnIntoItselfReadsItsPixelsFromBefore) {
  platform.startDrawing(picture);  // now "#.k" over "k#.", '.' black
  platform.drawBox(1, 0, 1, 1, kBlack);
  platform.drawBox(2, 0, 1, 1, kMagenta);
  platform.drawBox(0, 1, 1, 1, kMagenta);
  platform.drawBox(2, 1, 1, 1, kBlack);
  platform.drawTransparentSprite(picture, 1, 0);
  platform.stopDrawing();
  // Read from what it is becoming, row 0 would end "###".
  EXPECT_EQ(rows(picture), "##.\nk##\n");
}

}  // namespace
}  // namespace tromml::platform
