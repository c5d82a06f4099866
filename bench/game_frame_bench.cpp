// Game frames against the size of the level, and a frame's collision tests against
// per-pixel loops.
//
//  FrameOneScreen        a game frame (clear, game step, present) on a level of 1,000
//                        objects on one screen
//  FrameThousandScreens  the same on a level of 1,000,000 objects over 1,000 screens of the
//                        same density, written screen by screen, played on screen 500;
//                        should cost at most 1.2 x FrameOneScreen
//  CollisionMasks/shift  the collision tests of a frame in which every one of the screen's
//                        1,000 objects overlaps the player's picture without touching it
//                        (two tests per object, ground shape then coin shape), through the
//                        platform's pixel-exact collision; shift 0 overlaps whole pictures,
//                        shift 16 half pictures
//  CollisionPixelLoops   the same tests as loops over the pixels of each overlap; Masks
//                        should cost at most 1/15 of it
//  TouchTestOverlapping  the game's whole touch test on that screen, registry lookups included
//
// Run: build/<dir>/bench/game_frame_bench (Release).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "game/collision.h"
#include "game/game_step.h"
#include "game/objects_by_screen.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "resources/resource_index.h"

namespace {

using namespace tromml;

constexpr int kGridColumns = 37;  // 37 x 27 = 999 objects at a 28-pixel pitch, plus one
constexpr int kGridRows = 27;
constexpr int kPitch = 28;
constexpr int kObjectsPerScreen = 1000;

// A picture of the world: a keyed 32 x 32 sprite, opaque inside the box.
struct Shape {
  const char* name;
  int left, top, width, height;
  platform::Colour colour;
};
using Shapes = std::vector<Shape>;

// The player, the ground and the coin are opaque in their middle 12 x 12 pixels, so two
// of them touch only when less than 12 pixels apart on both axes.
const Shapes kGridShapes = {
    {"stromml", 10, 10, 12, 12, platform::colourFromRgb(30, 90, 200)},
    {"boden1", 10, 10, 12, 12, platform::colourFromRgb(120, 70, 20)},
    {"coin", 10, 10, 12, 12, platform::colourFromRgb(240, 210, 0)},
    {"grass", 0, 0, 32, 32, platform::colourFromRgb(20, 140, 20)},
    {"grassr", 0, 0, 32, 32, platform::colourFromRgb(20, 110, 50)},
};
// The player opaque in a band across its upper half, the ground and the coin in a band
// across their lower half: side by side at the same height they never touch, however
// much their pictures overlap.
const Shapes kBandShapes = {
    {"stromml", 4, 2, 24, 12, platform::colourFromRgb(30, 90, 200)},
    {"boden1", 0, 18, 32, 12, platform::colourFromRgb(120, 70, 20)},
    {"coin", 4, 18, 24, 12, platform::colourFromRgb(240, 210, 0)},
};

struct World {
  platform::HeadlessDevice device;
  platform::Platform platform{device};
  GameState state;

  explicit World(const Shapes& shapes = kGridShapes) {
    platform.initBaseServices();
    platform.initSprites();
    platform.initKeyboard();
    platform.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, "bench");
    for (const Shape& shape : shapes) {
      const platform::SpriteHandle sprite = platform.createSprite(32, 32);
      platform.startDrawing(sprite);
      platform.drawBox(0, 0, 32, 32, platform::kMagenta);
      platform.drawBox(shape.left, shape.top, shape.width, shape.height, shape.colour);
      platform.stopDrawing();
      platform.setTransparentColour(sprite, platform::kMagenta);
      resources::ResourceEntry& entry = state.registry.resources.add();
      entry.name = shape.name;
      entry.sprite = sprite;
    }
    resources::rebuildResourceIndex(state.registry.resourceIndex, state.registry.resources);
    state.screenState = app::kGameScreen;
    state.play.moveIntervalMs = 150;
    state.play.lives = 3;
    state.play.player = {96.0f, 224.0f, game::Direction::Idle, 0};
    state.play.startPauseMs = 2500;
    state.play.levelStartTick = static_cast<std::int32_t>(device.ticks()) - 100000;  // the pause is over
  }

  void add(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t screen) {
    game::LevelObject& object = state.levelData.levelObjects.add();
    object.kind = kind;
    object.x = x;
    object.y = y;
    object.screen = screen;
  }

  // One screen of the level: a 28-pixel grid of ground, coins and grass placed so that
  // the player at (96, 224) stands between four objects without touching any.
  void addScreen(std::int32_t screen) {
    for (int row = 0; row < kGridRows; ++row) {
      for (int column = 0; column < kGridColumns; ++column) {
        add(game::kGround + (row + column) % 4, column * kPitch + 26, row * kPitch + 14, screen);
      }
    }
    add(game::kGrass, 500, 380, screen);
  }

  void indexLevel() { game::rebuildObjectsByScreen(state.levelData.objectsByScreen, state.levelData.levelObjects); }

  void frame() {
    device.advance(10);
    state.clock.frameTick = platform.tickCount();
    platform.examineKeyboard();
    platform.clearScreen(state.shell.clearColour);
    game::gameStep(state.play, state.levelData, state.registry, state.clock, platform);
    platform.flipBuffers(platform::kFlipMode);
  }
};

void runFrames(benchmark::State& bench, World& world) {
  world.frame();
  if (world.state.play.playerDead != 0 || world.state.play.player.coins != 0)
    bench.SkipWithError("the player touched something");
  for (auto _ : bench) world.frame();
}

void FrameOneScreen(benchmark::State& bench) {
  World world;
  world.addScreen(0);
  world.indexLevel();
  runFrames(bench, world);
}
BENCHMARK(FrameOneScreen)->Unit(benchmark::kMicrosecond);

void FrameThousandScreens(benchmark::State& bench) {
  static std::unique_ptr<World> world;  // made once: a million objects take a while
  if (!world) {
    world = std::make_unique<World>();
    for (std::int32_t screen = 0; screen < 1000; ++screen) world->addScreen(screen);
    world->indexLevel();
  }
  if (world->state.levelData.levelObjects.count() != 1000u * kObjectsPerScreen) bench.SkipWithError("wrong level size");
  world->state.play.screenIndex = 500;
  runFrames(bench, *world);
}
BENCHMARK(FrameThousandScreens)->Unit(benchmark::kMicrosecond);

// --- collision tests ------------------------------------------------------------------

// All of the screen's objects stand at the player's height, `shift` pixels to its left
// or right, so every test compares the whole overlap and finds nothing: shift 0 overlaps
// the full 32 x 32 pixels, shift 16 half of them.
struct Overlapping : World {
  explicit Overlapping(int shift) : World(kBandShapes) {
    for (int i = 0; i < kObjectsPerScreen; ++i) {
      add(i % 2 == 0 ? game::kGround : game::kCoin, 96 + (i % 4 < 2 ? -shift : shift), 224, 0);
    }
    indexLevel();
  }
};

struct Pixels {
  std::vector<platform::Colour> colours;
  platform::Colour key = platform::kMagenta;
  bool opaque(int x, int y) const {
    return colours[static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)] != key;
  }
};

Pixels pixelsOf(platform::Platform& platform, platform::SpriteHandle sprite) {
  Pixels pixels;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) pixels.colours.push_back(platform.spritePixel(sprite, x, y));
  }
  return pixels;
}

bool pixelLoop(const Pixels& a, int ax, int ay, const Pixels& b, int bx, int by) {
  const int left = std::max(ax, bx);
  const int right = std::min(ax + 32, bx + 32);
  const int top = std::max(ay, by);
  const int bottom = std::min(ay + 32, by + 32);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (a.opaque(x - ax, y - ay) && b.opaque(x - bx, y - by)) return true;
    }
  }
  return false;
}

void CollisionMasks(benchmark::State& bench) {
  Overlapping world(static_cast<int>(bench.range(0)));
  const platform::SpriteHandle player = resources::lookupSprite(world.state.registry, world.state.clock, "stromml");
  const platform::SpriteHandle ground = resources::lookupSprite(world.state.registry, world.state.clock, "boden1");
  const platform::SpriteHandle coin = resources::lookupSprite(world.state.registry, world.state.clock, "coin");
  for (auto _ : bench) {
    int touched = 0;
    for (const game::LevelObject& object : world.state.levelData.levelObjects) {
      touched += world.platform.spritePixelCollision(player, 96, 224, ground, object.x, object.y) ? 1 : 0;
      touched += world.platform.spritePixelCollision(player, 96, 224, coin, object.x, object.y) ? 1 : 0;
    }
    if (touched != 0) bench.SkipWithError("the shapes touch");
    benchmark::DoNotOptimize(touched);
  }
}
BENCHMARK(CollisionMasks)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

void CollisionPixelLoops(benchmark::State& bench) {
  Overlapping world(static_cast<int>(bench.range(0)));
  const Pixels player =
      pixelsOf(world.platform, resources::lookupSprite(world.state.registry, world.state.clock, "stromml"));
  const Pixels ground =
      pixelsOf(world.platform, resources::lookupSprite(world.state.registry, world.state.clock, "boden1"));
  const Pixels coin =
      pixelsOf(world.platform, resources::lookupSprite(world.state.registry, world.state.clock, "coin"));
  for (auto _ : bench) {
    int touched = 0;
    for (const game::LevelObject& object : world.state.levelData.levelObjects) {
      touched += pixelLoop(player, 96, 224, ground, object.x, object.y) ? 1 : 0;
      touched += pixelLoop(player, 96, 224, coin, object.x, object.y) ? 1 : 0;
    }
    if (touched != 0) bench.SkipWithError("the shapes touch");
    benchmark::DoNotOptimize(touched);
  }
}
BENCHMARK(CollisionPixelLoops)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

void TouchTestOverlapping(benchmark::State& bench) {
  Overlapping world(static_cast<int>(bench.range(0)));
  for (auto _ : bench) {
    if (game::touchTest(world.state.play, world.state.levelData, world.state.registry, world.state.clock,
                        world.platform) != game::kTouchedNothing)
      bench.SkipWithError("touched");
  }
}
BENCHMARK(TouchTestOverlapping)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
