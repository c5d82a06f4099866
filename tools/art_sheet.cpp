// Lays out the art sheet from the same painters that make the game's files.
#include "art_sheet.h"

#include <string>
#include <vector>

#include "art_font.h"
#include "art_mainscreen.h"
#include "art_palette.h"
#include "art_sprites.h"

namespace tromml::tools::art {
namespace {

constexpr int kMargin = 16;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr Colour kSheetBackground = rgb(58, 62, 74);
constexpr Colour kLabel = rgb(236, 236, 240);

// The widget colours of the game's default style sheet, for the menu mock-up.
constexpr Colour kButtonFace = rgb(46, 74, 38);
constexpr Colour kButtonText = rgb(242, 230, 200);
constexpr Colour kButtonBorder = rgb(212, 168, 60);

// The squares are counted from the tile's own corner, so the pattern starts the same wherever the
// tile lies. It makes key pixels recognisable as see-through.
void paintCheckerboard(Canvas& canvas, int x, int y, int width, int height) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const bool dark = ((column / 8) + (row / 8)) % 2 == 0;
      canvas.set(x + column, y + row, dark ? rgb(200, 200, 206) : rgb(236, 236, 240));
    }
  }
}

// One small picture blown up three times on a checkerboard, its name and size below.
int paintTile(Canvas& sheet, int x, int y, const std::string& name, const Canvas& picture) {
  constexpr int kScale = 3;
  const int width = picture.width() * kScale;
  const int height = picture.height() * kScale;
  paintCheckerboard(sheet, x, y, width, height);
  sheet.blit(picture, x, y, kScale);
  drawText(sheet, x, y + height + 6, name, 2, kLabel);
  drawText(sheet, x, y + height + 24, std::to_string(picture.width()) + "x" + std::to_string(picture.height()), 1,
           kLabel);
  // paintSheet steps on by this value, so a name wider than its picture does not run into the next
  // tile.
  return std::max(width, textWidth(name, 2));
}

// The banner as the game shows it: red lettering on an olive shadow at (110, 22).
void paintBannerText(Canvas& banner, const std::string& text) {
  constexpr int kScale = 5;
  // Two shadows, one pixel up-left and one pixel down-right, rim the letters on both sides; the
  // red must come last to lie on top.
  drawText(banner, 109, 21, text, kScale, rgb(122, 122, 0));
  drawText(banner, 111, 23, text, kScale, rgb(122, 122, 0));
  drawText(banner, 110, 22, text, kScale, rgb(255, 0, 0));
}

void paintButton(Canvas& screen, int y, const std::string& text) {
  // Position and width follow the menu picture: 112 + kButtonColumnLeft = 400, and 428 - 288 =
  // 140. The face, inset by one pixel, leaves the border showing.
  screen.fillRect(400, y, 140, 30, kButtonBorder);
  screen.fillRect(401, y + 1, 138, 28, kButtonFace);
  // Seven font rows at scale 2 are 14 pixels high, so an offset of (30 - 14) / 2 = 8 centres the
  // text vertically.
  drawText(screen, 400 + (140 - textWidth(text, 2)) / 2, y + 8, text, 2, kButtonText);
}

Canvas paintMenuMockup() {
  Canvas screen(kScreenWidth, kScreenHeight, rgb(255, 255, 255));
  // Colours fill 24 bits, so a key with bit 24 set matches none of them; the default key would
  // drop magenta pixels.
  screen.blit(paintMainScreen(), 112, 40, 1, 0x1000000);  // opaque: no colour is left out
  screen.fillRect(0, 1, kScreenWidth, 40, kButtonBorder);
  screen.fillRect(1, 2, kScreenWidth - 2, 38, kButtonFace);
  paintButton(screen, 200, "F1 NEW GAME");
  paintButton(screen, 235, "F2 LOAD GAME");
  paintButton(screen, 270, "F3 CREDITS");
  paintButton(screen, 305, "F4 END GAME");
  // Drawn last so that it lies over the third button, which spans rows 270 to 299.
  screen.blit(paintCursor(), 470, 280);
  return screen;
}

Canvas paintLevelMockup() {
  Canvas screen(kScreenWidth, kScreenHeight, rgb(0, 0, 0));
  const Canvas ground = paintGround();
  const Canvas grass = paintGrass();
  const Canvas grassRight = paintGrassRight();
  const Canvas coin = paintCoin(0);
  const Canvas coinTurned = paintCoin(1);
  for (int x = 0; x < kScreenWidth; x += 32) {
    screen.blit(ground, x, 704);
    screen.blit(ground, x, 736);
  }
  // The loop's last tile starts at 416 and ends at 447, where the end piece takes over and
  // finishes the strip.
  for (int x = 0; x < 448; x += 32) screen.blit(grass, x, 672);
  screen.blit(grassRight, 448, 672);
  for (int x = 608; x < 800; x += 32) screen.blit(ground, x, 512);
  for (int x = 608; x < 768; x += 32) screen.blit(grass, x, 480);
  screen.blit(grassRight, 768, 480);
  for (int x = 160; x < 288; x += 32) screen.blit(ground, x, 448);
  // The first and last coin sit at 416 and the four between them at 384, a flat-topped arch over
  // the right platform.
  for (int i = 0; i < 6; ++i)
    screen.blit(i % 2 == 0 ? coin : coinTurned, 576 + i * 32, 416 - (i == 0 || i == 5 ? 0 : 32));
  for (int i = 0; i < 4; ++i) screen.blit(coin, 160 + i * 32, 384);
  screen.blit(paintTromml(Facing::Right), 96, 608);
  screen.blit(paintTromml(Facing::Front), 320, 608);
  screen.blit(paintTromml(Facing::Left), 864, 640);
  // The lettering uses the banner's own coordinates, so it must be added before the banner is
  // copied into the scene.
  Canvas banner = paintBannerFrame();
  paintBannerText(banner, "NOCH 2 LEBEN !");
  screen.blit(banner, 292, 234);
  return screen;
}

}  // namespace

Canvas paintSheet() {
  const int width = kScreenWidth + 2 * kMargin;
  // With a 100-row banner the level picture starts at 330 + 768 + 24 = 1122 and ends at 1890,
  // within the 1956 rows made here; taller rows above it eat into that spare space.
  const int height = 2 * kScreenHeight + 420;
  Canvas sheet(width, height, kSheetBackground);
  drawText(sheet, kMargin, kMargin, "TROMML - THE PICTURES OF THE DEFAULT GAME", 3, kLabel);

  int x = kMargin;
  const int tilesTop = kMargin + 40;
  struct Named {
    const char* name;
    Canvas picture;
  };
  const std::vector<Named> pictures = {
      {"STROMML", paintTromml(Facing::Front)},
      {"LTROMML", paintTromml(Facing::Left)},
      {"RTROMML", paintTromml(Facing::Right)},
      {"COIN 1", paintCoin(0)},
      {"COIN 2", paintCoin(1)},
      {"BODEN1", paintGround()},
      {"GRASS", paintGrass()},
      {"GRASSR", paintGrassRight()},
      {"CURSOR", paintCursor()},
  };
  for (const Named& named : pictures) x += paintTile(sheet, x, tilesTop, named.name, named.picture) + 16;

  // A 32-pixel picture takes 96 rows and its labels end at 127, so a step of 150 keeps the banner
  // clear of them.
  const int bannerTop = tilesTop + 150;
  sheet.blit(paintBannerFrame(), kMargin, bannerTop);
  drawText(sheet, kMargin + kBannerWidth + 16, bannerTop, "BLANKFRAME", 2, kLabel);
  drawText(sheet, kMargin + kBannerWidth + 16, bannerTop + 20, "540x100", 1, kLabel);
  const int menuTop = bannerTop + kBannerHeight + 24;
  sheet.blit(paintMenuMockup(), kMargin, menuTop, 1, 0x1000000);
  const int levelTop = menuTop + kScreenHeight + 24;
  sheet.blit(paintLevelMockup(), kMargin, levelTop, 1, 0x1000000);
  return sheet;
}

}  // namespace tromml::tools::art
