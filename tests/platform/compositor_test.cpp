// The frame's display list: composing must give exactly what drawing the commands one
// after another gives, clipped to the screen, whatever happens to the sprites meanwhile.
#include "platform/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <random>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/canvas.h"
#include "support/environment.h"

namespace tromml::platform {
namespace {

constexpr Pixel kGuard = 0xDEADBE;

// The kernels each test compares with drawing in order: every one this processor runs, or
// only the one TROMML_KERNEL forces. Which ran, and which this processor lacks, is printed
// once, so that a kernel is never passed over unsaid.
const std::vector<Compositor::Kernel>& kernelsToTest() {
  static const std::vector<Compositor::Kernel> kernels = [] {
    const char* const forced = std::getenv("TROMML_KERNEL");
    const std::vector<Compositor::Kernel> run = forced != nullptr && *forced != '\0'
                                                    ? std::vector<Compositor::Kernel>{Compositor::bestKernel()}
                                                    : Compositor::availableKernels();
    const std::vector<Compositor::Kernel> available = Compositor::availableKernels();
    const auto holds = [](const std::vector<Compositor::Kernel>& list, Compositor::Kernel kernel) {
      return std::find(list.begin(), list.end(), kernel) != list.end();
    };
    std::string ran;
    std::string notForced;
    std::string lacked;
    for (const Compositor::Kernel kernel : Compositor::allKernels()) {
      std::string& list = holds(run, kernel) ? ran : holds(available, kernel) ? notForced : lacked;
      list += std::string(" ") + Compositor::kernelName(kernel);
    }
    std::cout << "compositor kernels tested:" << ran;
    if (!notForced.empty()) std::cout << "; not forced by TROMML_KERNEL:" << notForced;
    std::cout << "; not on this processor:" << (lacked.empty() ? " none" : lacked) << "\n";
    return run;
  }();
  return kernels;
}

// Holds a screen-sized picture inside a wider buffer, so that composing with a pitch
// larger than the width can be checked for writes past the end of a row.
struct Screen {
  int width;
  int height;
  int pitch;
  std::vector<Pixel> memory;

  Screen(int w, int h, const Image& start)
      : width(w), height(h), pitch(w + 7), memory(static_cast<std::size_t>(pitch) * h, kGuard) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) memory[static_cast<std::size_t>(y) * pitch + x] = start.at(x, y);
    }
  }
  FrameBuffer frame() { return FrameBuffer{memory.data(), pitch, width, height}; }
  Image picture() const {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.at(x, y) = memory[static_cast<std::size_t>(y) * pitch + x];
    }
    return image;
  }
  bool guardsIntact() const {
    for (int y = 0; y < height; ++y) {
      for (int x = width; x < pitch; ++x) {
        if (memory[static_cast<std::size_t>(y) * pitch + x] != kGuard) return false;
      }
    }
    return true;
  }
};

// The plain way: each command drawn straight into the picture.
struct Clear {
  Pixel colour;
};
struct Fill {
  int x, y, w, h;
  Pixel colour;
};
struct Outline {
  int x, y, w, h;
  Pixel colour;
};
struct Blit {
  const Sprite* sprite;
  int x, y;
  bool keyed;
};
struct Text {
  std::shared_ptr<const TextImage> text;
  int x, y;
  Pixel colour;
};
using DrawCommand = std::variant<Clear, Fill, Outline, Blit, Text>;

void paint(Image& image, const DrawCommand& command) {
  if (const auto* c = std::get_if<Clear>(&command)) fillRect(image, 0, 0, image.width, image.height, c->colour);
  if (const auto* c = std::get_if<Fill>(&command)) fillRect(image, c->x, c->y, c->w, c->h, c->colour);
  if (const auto* c = std::get_if<Outline>(&command)) outlineRect(image, c->x, c->y, c->w, c->h, c->colour);
  if (const auto* c = std::get_if<Text>(&command)) blendText(image, c->x, c->y, *c->text, c->colour);
  if (const auto* c = std::get_if<Blit>(&command)) {
    const Image& source = c->sprite->image();
    for (int y = 0; y < source.height; ++y) {
      for (int x = 0; x < source.width; ++x) {
        const int tx = c->x + x;
        const int ty = c->y + y;
        if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) continue;
        const Pixel p = source.at(x, y);
        if (c->keyed && ((p ^ c->sprite->key()) & 0xFFFFFF) == 0) continue;
        image.at(tx, ty) = p;
      }
    }
  }
}

void record(Compositor& compositor, const DrawCommand& command) {
  if (const auto* c = std::get_if<Clear>(&command)) compositor.clear(c->colour);
  if (const auto* c = std::get_if<Fill>(&command)) compositor.fillRect(c->x, c->y, c->w, c->h, c->colour);
  if (const auto* c = std::get_if<Outline>(&command)) compositor.outlineRect(c->x, c->y, c->w, c->h, c->colour);
  if (const auto* c = std::get_if<Text>(&command)) compositor.blendText(c->text, c->x, c->y, c->colour);
  if (const auto* c = std::get_if<Blit>(&command)) {
    if (c->keyed) {
      compositor.blitKeyed(*c->sprite, c->x, c->y);
    } else {
      compositor.blit(*c->sprite, c->x, c->y);
    }
  }
}

class RandomFrames : public ::testing::Test {
 protected:
  std::mt19937 random{2024};

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  Pixel colour() { return between(0, 3) == 0 ? 0xFF00FF : static_cast<Pixel>(between(0, 0xFFFFFF)); }

  Image noise(int w, int h) {
    Image image(w, h);
    for (Pixel& p : image.pixels) p = colour();
    return image;
  }

  // Positions near every edge of the screen as often as inside it.
  int position(int requested, int limit) {
    const int size = std::max(requested, 1);
    switch (between(0, 5)) {
      case 0:
        return -size + between(0, 2);
      case 1:
        return between(-size, 1);
      case 2:
        return limit - between(0, 2);
      case 3:
        return limit - size + between(-1, 1);
      default:
        return between(-size, limit);
    }
  }

  std::vector<Sprite> sprites() {
    std::vector<Sprite> made;
    for (int i = 0; i < 4; ++i) {
      // Up to three 64-pixel words wide, so clipping meets every word boundary.
      made.emplace_back(noise(between(1, 150), between(1, 40)));
      made.back().setKey(0xFF00FF);
    }
    return made;
  }

  std::shared_ptr<const TextImage> text() {
    auto made = std::make_shared<TextImage>();
    made->width = between(1, 30);
    made->height = between(1, 20);
    for (int i = 0; i < made->width * made->height; ++i) {
      made->coverage.push_back(static_cast<std::uint8_t>(between(0, 2) == 0 ? 0 : between(0, 255)));
    }
    return made;
  }

  DrawCommand command(const std::vector<Sprite>& sprites, int w, int h) {
    switch (between(0, 6)) {
      case 0:
        return Clear{colour()};
      case 1: {
        const int cw = between(-2, 60), ch = between(-2, 40);
        return Fill{position(cw, w), position(ch, h), cw, ch, colour()};
      }
      case 2: {
        const int cw = between(-1, 60), ch = between(-1, 40);
        return Outline{position(cw, w), position(ch, h), cw, ch, colour()};
      }
      case 3: {
        auto t = text();
        return Text{t, position(t->width, w), position(t->height, h), colour()};
      }
      default: {
        const Sprite& s = sprites[static_cast<std::size_t>(between(0, 3))];
        return Blit{&s, position(s.width(), w), position(s.height(), h), between(0, 2) != 0};
      }
    }
  }

  // A command that draws: anything but a clear.
  DrawCommand drawing(const std::vector<Sprite>& sprites, int w, int h) {
    DrawCommand c = command(sprites, w, h);
    while (std::holds_alternative<Clear>(c)) c = command(sprites, w, h);
    return c;
  }
};

TEST_F(RandomFrames, ComposingEqualsDrawingInOrder) {
  // 70 rows end partway through a band; the second size is exactly two bands.
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    for (const auto& [w, h] : {std::pair{101, 70}, std::pair{64, 16}}) {
      for (int frame = 0; frame < 150; ++frame) {
        const std::vector<Sprite> shapes = sprites();
        std::vector<DrawCommand> commands;
        for (int i = between(0, 40); i > 0; --i) commands.push_back(command(shapes, w, h));

        Image expected = noise(w, h);
        Screen screen(w, h, expected);
        Compositor compositor(w, h, kernel);
        for (const DrawCommand& c : commands) {
          paint(expected, c);
          record(compositor, c);
        }
        compositor.compose(screen.frame());
        ASSERT_EQ(screen.picture().pixels, expected.pixels)
            << w << "x" << h << " frame " << frame << " kernel " << Compositor::kernelName(kernel);
        ASSERT_TRUE(screen.guardsIntact());
        EXPECT_TRUE(compositor.empty());
      }
    }
  }
}

// Sprites laid side by side over a clear, as the level's tiles are: each is drawn onto
// still-empty columns, the case in which the clear goes into the sprite's own pixels.
TEST_F(RandomFrames, TilesSideBySideOverAClear) {
  const std::vector<Sprite> shapes = sprites();
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    Image expected = noise(200, 90);
    Screen screen(200, 90, expected);
    Compositor compositor(200, 90, kernel);
    std::vector<DrawCommand> commands{Clear{0x123456}};
    for (int y = -20; y < 100; y += 30) {
      for (int x = -10; x < 210; x += 33)
        commands.push_back(Blit{&shapes[static_cast<std::size_t>(between(0, 3))], x, y, true});
    }
    commands.push_back(Text{text(), 5, 5, 0xFFFFFF});
    for (const DrawCommand& c : commands) {
      paint(expected, c);
      record(compositor, c);
    }
    compositor.compose(screen.frame());
    EXPECT_EQ(screen.picture().pixels, expected.pixels) << Compositor::kernelName(kernel);
  }
}

// Tiles of the widths the vector kernels lay a run at a time (multiples of 8 or 16, up
// to 64), laid over a clear and cut by the screen's edges and the bands of rows: side by
// side, more in a band than one run holds, with gaps of clear, with other drawing between
// and over them; then the next frame, one tile changed, composed in part.
TEST_F(RandomFrames, RunsOfTilesOverAClear) {
  struct Case {
    int tileWidth, tileHeight, left, step, top, width, height;
  };
  const Case cases[] = {
      {8, 8, 0, 8, 0, 300, 40},    {16, 16, -3, 16, 0, 203, 50},  {32, 32, 5, 40, -7, 257, 90},
      {24, 12, 0, 24, 3, 101, 70}, {64, 20, -64, 64, 0, 330, 41}, {48, 48, 2, 49, 1, 200, 100},
  };
  for (const Case& c : cases) {
    std::vector<Sprite> tiles;
    for (int i = 0; i < 3; ++i) {
      tiles.emplace_back(noise(c.tileWidth, c.tileHeight));
      tiles.back().setKey(0xFF00FF);
    }
    const std::vector<Sprite> others = sprites();
    std::vector<DrawCommand> commands{Clear{colour()}};
    for (int y = c.top; y < c.height; y += c.tileHeight) {
      for (int x = c.left; x < c.width; x += c.step) {
        commands.push_back(Blit{&tiles[static_cast<std::size_t>(between(0, 2))], x, y, between(0, 9) != 0});
        if (between(0, 12) == 0) commands.push_back(command(others, c.width, c.height));
      }
    }
    for (const Compositor::Kernel kernel : kernelsToTest()) {
      Image expected = noise(c.width, c.height);
      Screen screen(c.width, c.height, expected);
      Compositor compositor(c.width, c.height, kernel);
      std::vector<DrawCommand> frame = commands;
      for (int shown = 0; shown < 2; ++shown) {
        for (const DrawCommand& command : frame) {
          paint(expected, command);
          record(compositor, command);
        }
        compositor.compose(screen.frame());
        ASSERT_EQ(screen.picture().pixels, expected.pixels)
            << c.tileWidth << " wide tiles, frame " << shown << ", kernel " << Compositor::kernelName(kernel);
        ASSERT_TRUE(screen.guardsIntact());
        if (auto* blit = std::get_if<Blit>(&frame[frame.size() / 2]))
          blit->sprite = &tiles[0] == blit->sprite ? &tiles[1] : &tiles[0];
      }
    }
  }
}

// A frame that is never presented cannot hold commands without bound: after a clear,
// a long list is flattened into one picture, which must show the same. Without a clear
// the list is kept whole, past the length where it would be flattened.
TEST_F(RandomFrames, VeryLongFramesStayExact) {
  for (const bool cleared : {true, false}) {
    Image expected = noise(50, 20);
    Screen screen(50, 20, expected);
    Compositor compositor(50, 20);
    if (cleared) {
      compositor.clear(0x000007);
      fillRect(expected, 0, 0, 50, 20, 0x000007);
    }
    for (int i = 0; i < 150000; ++i) {
      const Pixel c = colour();
      const int x = between(-1, 50), y = between(-1, 20);
      compositor.fillRect(x, y, 2, 1, c);
      fillRect(expected, x, y, 2, 1, c);
    }
    compositor.compose(screen.frame());
    EXPECT_EQ(screen.picture().pixels, expected.pixels) << (cleared ? "cleared" : "over the target");
  }
}

TEST_F(RandomFrames, SmallerTargetGetsTheTopLeftOfTheFrame) {
  const std::vector<Sprite> shapes = sprites();
  Image expected(80, 50);
  Compositor compositor(80, 50);
  for (int i = 0; i < 60; ++i) {
    const DrawCommand c = command(shapes, 80, 50);
    paint(expected, c);
    record(compositor, c);
  }
  Screen screen(61, 33, Image(80, 50));
  compositor.compose(screen.frame());
  const Image got = screen.picture();
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 61; ++x) ASSERT_EQ(got.at(x, y), expected.at(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(screen.guardsIntact());
}

// True when every pixel that differs between the two pictures lies in one of the areas.
bool changesInside(const Image& before, const Image& after, const std::vector<FrameRect>& areas) {
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (before.at(x, y) == after.at(x, y)) continue;
      const auto inside = [&](const FrameRect& a) { return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h; };
      if (std::none_of(areas.begin(), areas.end(), inside)) return false;
    }
  }
  return true;
}

// Frame after frame into the same target, each a few edits away from the one before (a
// command moved, replaced, added or removed, a sprite drawn into in place, the clear's
// colour changed or the clear left out): the frames composed in part must each equal
// drawing its commands in order, and the areas handed on must hold every changed pixel.
TEST_F(RandomFrames, SuccessiveFramesComposedInPartEqualDrawingInOrder) {
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    // Frames of a few commands after the last clear, and a frame of many commands and no
    // clear but the first, as a game's screen of tiles is.
    for (const auto& [w, h, length, clears] :
         {std::tuple{101, 70, 30, true}, std::tuple{64, 16, 30, true}, std::tuple{400, 300, 200, false}}) {
      std::vector<Sprite> shapes = sprites();
      Image expected = noise(w, h);
      Screen screen(w, h, expected);
      Compositor compositor(w, h, kernel);
      const auto another = [&, clears = clears] { return clears ? command(shapes, w, h) : drawing(shapes, w, h); };
      std::vector<DrawCommand> commands{Clear{colour()}};
      for (int i = 0; i < length; ++i) commands.push_back(another());
      int inPart = 0;
      for (int frame = 0; frame < 120; ++frame) {
        for (int edits = between(1, 3); edits > 0; --edits) {
          const auto at = static_cast<std::size_t>(between(1, static_cast<int>(commands.size())));
          switch (between(0, 6)) {
            case 0:
              commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(at), another());
              break;
            case 1:
              if (at < commands.size()) commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(at));
              break;
            case 2:
              if (at < commands.size()) commands[at] = another();
              break;
            case 3: {
              Image& pixels = shapes[static_cast<std::size_t>(between(0, 3))].mutableImage();
              pixels.pixels[static_cast<std::size_t>(between(0, static_cast<int>(pixels.pixels.size()) - 1))] =
                  colour();
              break;
            }
            case 4:
              if (between(0, 3) == 0)
                commands[0] = between(0, 2) == 0 ? DrawCommand{Fill{0, 0, 1, 1, 7}} : Clear{colour()};
              break;
            default:
              if (at < commands.size()) {
                if (auto* blit = std::get_if<Blit>(&commands[at])) blit->x += between(-40, 40);
              }
              break;
          }
        }
        const Image before = screen.picture();
        for (const DrawCommand& c : commands) {
          paint(expected, c);
          record(compositor, c);
        }
        compositor.compose(screen.frame());
        const Image got = screen.picture();
        ASSERT_EQ(got.pixels, expected.pixels)
            << w << "x" << h << " frame " << frame << " kernel " << Compositor::kernelName(kernel);
        ASSERT_TRUE(screen.guardsIntact());
        ASSERT_TRUE(changesInside(before, got, compositor.changedAreas())) << "frame " << frame;
        long area = 0;
        for (const FrameRect& a : compositor.changedAreas()) area += long{a.w} * a.h;
        inPart += area < long{w} * h;
      }
      EXPECT_GT(inPart, 30) << "frames composed in part";
    }
  }
}

TEST(Compositor, FrameKeepsSpritesAsTheyWereWhenDisplayed) {
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    auto changed = std::make_unique<Sprite>(Image(2, 1, 0x111111));
    auto freed = std::make_unique<Sprite>(Image(2, 1, 0x222222));
    freed->mutableImage().at(1, 0) = 0xFF00FF;
    freed->setKey(0xFF00FF);

    Compositor compositor(4, 1, kernel);
    compositor.clear(0x000001);
    compositor.blit(*changed, 0, 0);
    compositor.blitKeyed(*freed, 2, 0);
    changed->mutableImage().at(0, 0) = 0x999999;
    changed->setKey(0x111111);
    freed.reset();

    Image start(4, 1);
    Screen screen(4, 1, start);
    compositor.compose(screen.frame());
    EXPECT_EQ(screen.picture().pixels, (std::vector<Pixel>{0x111111, 0x111111, 0x222222, 0x000001}))
        << Compositor::kernelName(kernel);
  }
}

TEST(Compositor, WithoutAClearTheTargetKeepsWhatIsNotDrawnOver) {
  Compositor compositor(3, 40);
  EXPECT_TRUE(compositor.empty());
  compositor.fillRect(1, 20, 1, 1, 0x0000FF);
  EXPECT_FALSE(compositor.empty());
  Screen screen(3, 40, Image(3, 40, 0x777777));
  compositor.compose(screen.frame());
  Image expected(3, 40, 0x777777);
  expected.at(1, 20) = 0x0000FF;
  EXPECT_EQ(screen.picture().pixels, expected.pixels);

  // The list was forgotten: composing again changes nothing.
  Screen again(3, 40, Image(3, 40, 0x777777));
  compositor.compose(again.frame());
  EXPECT_EQ(again.picture().pixels, Image(3, 40, 0x777777).pixels);
}

}  // namespace
}  // namespace tromml::platform

namespace tromml::platform {
namespace {

// A frame is taken as the one composed last only when it would write the same pixels: each
// change below, made between two recordings of the same little frame, must be noticed.
TEST(Compositor, AFrameIsTheComposedOneOnlyWhenItDrawsTheSame) {
  struct Scene {
    Sprite tile{Image(4, 2, 0x102030)};
    Sprite keyed{Image(3, 3, 0x405060)};
    std::shared_ptr<const TextImage> text = std::make_shared<TextImage>(TextImage{2, 1, {255, 7}});
    Pixel clearColour = 0x000001;
    int tileX = 1;
    Pixel boxColour = 0x00FF00;
    bool cleared = true;
  };
  const auto recordScene = [](Compositor& compositor, const Scene& s) {
    if (s.cleared) compositor.clear(s.clearColour);
    compositor.blit(s.tile, s.tileX, 0);
    compositor.blitKeyed(s.keyed, 5, 1);
    compositor.fillRect(0, 4, 3, 2, s.boxColour);
    compositor.blendText(s.text, 2, 2, 0xFFFFFF);
  };
  const struct Case {
    const char* change;
    void (*make)(Scene&);
    bool same;
  } cases[] = {
      {"nothing", [](Scene&) {}, true},
      {"a sprite moved", [](Scene& s) { s.tileX = 2; }, false},
      {"a box of another colour", [](Scene& s) { s.boxColour = 0x00FF01; }, false},
      {"another clear colour", [](Scene& s) { s.clearColour = 0x000002; }, false},
      {"no clear", [](Scene& s) { s.cleared = false; }, false},
      {"a sprite drawn into", [](Scene& s) { s.tile.mutableImage().at(0, 0) = 0x102031; }, false},
      {"a sprite drawn into with the same colour", [](Scene& s) { s.tile.mutableImage().at(0, 0) = 0x102030; }, false},
      {"a new colour key", [](Scene& s) { s.keyed.setKey(0x405060); }, false},
      {"another text picture", [](Scene& s) { s.text = std::make_shared<TextImage>(*s.text); }, false},
  };
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    for (const Case& c : cases) {
      Scene scene;
      Compositor compositor(8, 8, kernel);
      std::vector<Pixel> memory(64, 0);
      recordScene(compositor, scene);
      EXPECT_FALSE(compositor.sameAsComposed()) << "nothing composed yet";
      compositor.compose(FrameBuffer{memory.data(), 8, 8, 8});
      c.make(scene);
      recordScene(compositor, scene);
      EXPECT_EQ(compositor.sameAsComposed(), c.same) << c.change << ", " << Compositor::kernelName(kernel);
      // Dropped, the frame leaves the composed one to compare with; forgotten, nothing is left.
      compositor.dropFrame();
      EXPECT_TRUE(compositor.empty());
      recordScene(compositor, scene);
      EXPECT_EQ(compositor.sameAsComposed(), c.same) << c.change;
      compositor.forgetComposed();
      EXPECT_FALSE(compositor.sameAsComposed()) << c.change;
    }
  }
}

TEST(Compositor, AFrameComposedIntoNoTargetIsNotOnShow) {
  const Sprite tile(Image(2, 2, 0x111111));
  Compositor compositor(4, 4);
  for (int frame = 0; frame < 2; ++frame) {
    compositor.clear(0);
    compositor.blit(tile, 0, 0);
    EXPECT_FALSE(compositor.sameAsComposed()) << frame;
    compositor.compose(FrameBuffer{});
  }
}

// Boxes whose far edges lie past the range of an int (a caller's arithmetic gone wild) are
// clipped as the canvas clips them, never wrapped round.
TEST(Compositor, BoxesReachingPastTheIntegersDrawAsTheCanvasDoes) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Box {
    int x, y, w, h;
  };
  const Box boxes[] = {{kMin, 0, kMax, 10},      {-5, 3, kMax, 4},     {3, -5, 4, kMax},
                       {10, 10, kMax, kMax},     {kMax, 0, kMax, 5},   {-2000000000, -2000000000, kMax, kMax},
                       {kMin, kMin, kMax, kMax}, {39, 29, kMax, kMax}, {kMax - 1, kMax - 1, 2, 2}};
  for (const Box& b : boxes) {
    for (const bool outline : {false, true}) {
      Compositor compositor(40, 30);
      compositor.clear(0x000001);
      Image expected(40, 30, 0x000001);
      if (outline) {
        compositor.outlineRect(b.x, b.y, b.w, b.h, 0xABCDEF);
        outlineRect(expected, b.x, b.y, b.w, b.h, 0xABCDEF);
      } else {
        compositor.fillRect(b.x, b.y, b.w, b.h, 0xABCDEF);
        fillRect(expected, b.x, b.y, b.w, b.h, 0xABCDEF);
      }
      Image composed(40, 30);
      compositor.compose(FrameBuffer{composed.pixels.data(), 40, 40, 30});
      EXPECT_TRUE(composed.pixels == expected.pixels)
          << b.x << " " << b.y << " " << b.w << " " << b.h << " outline " << outline;
    }
  }
}

}  // namespace
}  // namespace tromml::platform

namespace tromml::platform {
namespace {

// A keyed sprite of the given width whose rows are, in turn, wholly opaque, wholly the
// key, and mixed; the kernels take whole rows and tiles of 16, 32 and 64 their own ways.
Sprite stripedSprite(int width, Pixel ink) {
  Image image(width, 9, 0xFF00FF);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool opaque = y % 3 == 0 || (y % 3 == 2 && (x * 7 + y) % 5 < 2);
      if (opaque) image.at(x, y) = ink + static_cast<Pixel>(x + 64 * y);
    }
  }
  Sprite sprite(std::move(image));
  sprite.setKey(0xFF00FF);
  return sprite;
}

TEST(Compositor, KeyedRowsWhollyOpaqueWhollyKeyedOrMixedDrawAsTheCanvasDoes) {
  std::vector<Sprite> shapes;
  for (const int width : {16, 32, 48, 64, 80, 7}) shapes.push_back(stripedSprite(width, 0x100000 * (width % 13)));
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    for (const bool cleared : {true, false}) {
      Image expected(150, 40, 0x0A0B0C);
      Screen screen(150, 40, expected);
      Compositor compositor(150, 40, kernel);
      if (cleared) {
        compositor.clear(0x000102);
        paint(expected, Clear{0x000102});
      }
      // Side by side from a column that is not a multiple of 16, clipped at both edges and
      // at the bottom, then overlapping what is already drawn.
      std::vector<DrawCommand> commands;
      for (int row = 0; row < 5; ++row) {
        int x = -9 + row;
        for (const Sprite& s : shapes) {
          commands.push_back(Blit{&s, x, row * 9 - 2, true});
          x += s.width();
        }
      }
      commands.push_back(Blit{&shapes[3], 40, 5, true});
      commands.push_back(Blit{&shapes[0], 130, 33, true});
      for (const DrawCommand& c : commands) {
        paint(expected, c);
        record(compositor, c);
      }
      compositor.compose(screen.frame());
      EXPECT_EQ(screen.picture().pixels, expected.pixels)
          << Compositor::kernelName(kernel) << (cleared ? " over a clear" : " over pixels");
      EXPECT_TRUE(screen.guardsIntact());
    }
  }
}

// A sprite drawn into in place between two showings, within a frame and from one frame to
// the next (as the editor redraws its level picture): each showing shows the pixels it had
// then, and a frame composed in part after the change equals the frame composed whole.
TEST(Compositor, ASpriteDrawnIntoUnderTheSameHandleShowsEachTimeWhatItHeld) {
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    Sprite picture = stripedSprite(32, 0x200000);
    Compositor inPart(64, 24, kernel);
    Compositor whole(64, 24, kernel);
    whole.composeWhole(true);
    Screen partScreen(64, 24, Image(64, 24));
    Screen wholeScreen(64, 24, Image(64, 24));
    for (int frame = 0; frame < 4; ++frame) {
      Image expected(64, 24);
      std::vector<DrawCommand> commands{Clear{0x000003}, Blit{&picture, 0, 0, true}};
      for (Compositor* compositor : {&inPart, &whole}) {
        record(*compositor, commands[0]);
        record(*compositor, commands[1]);
      }
      paint(expected, commands[0]);
      paint(expected, commands[1]);
      // Drawn into after its first showing of the frame, and shown again beside it.
      picture.mutableImage().at(frame % 32, frame % 9) = 0x00FF00 + static_cast<Pixel>(frame);
      for (Compositor* compositor : {&inPart, &whole}) compositor->blitKeyed(picture, 32, 12);
      paint(expected, Blit{&picture, 32, 12, true});
      inPart.compose(partScreen.frame());
      whole.compose(wholeScreen.frame());
      ASSERT_EQ(wholeScreen.picture().pixels, expected.pixels) << "frame " << frame;
      ASSERT_EQ(partScreen.picture().pixels, expected.pixels)
          << "frame " << frame << ", " << Compositor::kernelName(kernel);
    }
  }
}

// A see-through sprite (the race's ghost): each opaque pixel is the sprite's mixed with the
// pixel beneath by its share, rounded per channel, key pixels leave what is beneath, it is
// clipped at the screen's edges, and moving it from frame to frame composes in part exactly
// what the frame composed whole shows.
TEST(Compositor, ABlendedSpriteMixesEachOpaquePixelWithWhatLiesBeneath) {
  const Sprite ghost = stripedSprite(20, 0xF04010);
  const Sprite wall = stripedSprite(48, 0x0030A0);
  // 0xF0 over 0x20 at 128: (240 * 128 + 32 * 127 + 127) / 255 = 136 (0x88).
  struct Mix {
    Pixel over, under;
    std::uint8_t alpha;
    Pixel expected;
  };
  for (const Mix& mix : {Mix{0xF04010, 0x202020, 128, 0x883018}, Mix{0xF04010, 0x202020, 255, 0xF04010},
                         Mix{0xF04010, 0x202020, 0, 0x202020}, Mix{0x010203, 0xFFFFFF, 1, 0xFEFEFE}}) {
    Image one(1, 1, mix.over);
    Compositor compositor(4, 2);
    Screen screen(4, 2, Image(4, 2));
    compositor.clear(mix.under);
    compositor.blendKeyed(Sprite(std::move(one)), 1, 1, mix.alpha);
    compositor.compose(screen.frame());
    EXPECT_EQ(screen.picture().at(1, 1), mix.expected) << std::hex << mix.over << " over " << mix.under;
    EXPECT_EQ(screen.picture().at(0, 0), mix.under);
  }
  for (const Compositor::Kernel kernel : kernelsToTest()) {
    Compositor inPart(64, 24, kernel);
    Compositor whole(64, 24, kernel);
    whole.composeWhole(true);
    Screen partScreen(64, 24, Image(64, 24));
    Screen wholeScreen(64, 24, Image(64, 24));
    for (int frame = 0; frame < 6; ++frame) {
      const int x = frame * 11 - 9;  // in from the left edge, out at the right
      Image expected(64, 24, 0x000003);
      paint(expected, Blit{&wall, 8, 6, true});
      for (int y = 0; y < ghost.height(); ++y) {
        for (int column = 0; column < ghost.width(); ++column) {
          const Pixel over = ghost.image().at(column, y);
          if (over == 0xFF00FF || x + column < 0 || x + column >= 64) continue;
          Pixel& under = expected.at(x + column, y + 10);
          Pixel mixed = 0;
          for (const int shift : {16, 8, 0}) {
            const Pixel a = (over >> shift) & 0xFF;
            const Pixel b = (under >> shift) & 0xFF;
            mixed |= ((a * 96 + b * 159 + 127) / 255) << shift;
          }
          under = mixed;
        }
      }
      for (Compositor* compositor : {&inPart, &whole}) {
        compositor->clear(0x000003);
        compositor->blitKeyed(wall, 8, 6);
        compositor->blendKeyed(ghost, x, 10, 96);
      }
      inPart.compose(partScreen.frame());
      whole.compose(wholeScreen.frame());
      ASSERT_EQ(wholeScreen.picture().pixels, expected.pixels) << "frame " << frame;
      ASSERT_EQ(partScreen.picture().pixels, expected.pixels)
          << "frame " << frame << ", " << Compositor::kernelName(kernel);
      EXPECT_TRUE(partScreen.guardsIntact());
    }
  }
}

TEST(CompositorKernels, EachIsFoundByItsName) {
  for (const Compositor::Kernel kernel : Compositor::allKernels()) {
    EXPECT_EQ(Compositor::kernelNamed(Compositor::kernelName(kernel)), kernel) << Compositor::kernelName(kernel);
  }
  for (const char* name : {"", "AVX2", "avx", "sse2", "portable "}) {
    EXPECT_EQ(Compositor::kernelNamed(name), std::nullopt) << "\"" << name << "\"";
  }
}

TEST(CompositorKernels, TheEnvironmentForcesEachKernelThisProcessorRuns) {
  const std::vector<Compositor::Kernel> available = Compositor::availableKernels();
  ASSERT_EQ(available.front(), Compositor::Kernel::Portable);
  testing::Environment environment;
  for (const Compositor::Kernel kernel : available) {
    environment.set("TROMML_KERNEL", Compositor::kernelName(kernel));
    EXPECT_EQ(Compositor::bestKernel(), kernel) << Compositor::kernelName(kernel);
  }
  // Without a name, or with one this processor cannot run, the widest it runs.
  for (const char* name : {static_cast<const char*>(nullptr), "", "no-such-kernel"}) {
    environment.set("TROMML_KERNEL", name);
    EXPECT_EQ(Compositor::bestKernel(), available.back()) << (name == nullptr ? "unset" : name);
  }
  for (const Compositor::Kernel kernel : Compositor::allKernels()) {
    if (std::find(available.begin(), available.end(), kernel) != available.end()) continue;
    environment.set("TROMML_KERNEL", Compositor::kernelName(kernel));
    EXPECT_EQ(Compositor::bestKernel(), available.back()) << Compositor::kernelName(kernel) << " is not here";
  }
}

}  // namespace
}  // namespace tromml::platform
