// A small game for the gameplay tests: the headless platform with an open screen, and a
// registry of 32 x 32 fixture pictures whose opaque parts are plain boxes, so a test can
// place objects to touch or miss exactly. Each picture has a colour of its own, so a
// presented frame shows what was drawn where.
//
//   stromml   opaque 8..23 x 8..23 (the player's shape in every collision test)
//   ltromml   opaque everywhere      rtromml  opaque everywhere
//   boden1    opaque columns 0..15 (the left half)
//   coin      opaque columns 28..31 (a strip at the right edge)
//   grass     opaque everywhere      grassr   opaque everywhere
//   blankframe  400 x 100, opaque, dark grey
//   eat, finish  short sounds
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level_data.h"
#include "game/level_types.h"
#include "game/objects_by_screen.h"
#include "game/play_state.h"
#include "image_writer.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "platform/scratch_dir.h"
#include "resources/registry.h"
#include "resources/resource_index.h"
#include "state/frame_clock.h"
#include "support/sprite_pixels.h"

namespace tromml::game::testing {

inline constexpr platform::Colour kStrommlColour = platform::colourFromRgb(10, 200, 10);
inline constexpr platform::Colour kLtrommlColour = platform::colourFromRgb(20, 20, 220);
inline constexpr platform::Colour kRtrommlColour = platform::colourFromRgb(220, 120, 20);
inline constexpr platform::Colour kGroundColour = platform::colourFromRgb(120, 60, 10);
inline constexpr platform::Colour kCoinColour = platform::colourFromRgb(250, 220, 0);
inline constexpr platform::Colour kGrassColour = platform::colourFromRgb(0, 120, 0);
inline constexpr platform::Colour kGrassRightColour = platform::colourFromRgb(0, 90, 40);
inline constexpr platform::Colour kFrameColour = platform::colourFromRgb(40, 40, 40);

struct Box {
  int x, y, width, height;
};

class GameplayFixture {
 public:
  GameplayFixture() {
    platform.initBaseServices();
    platform.initSprites();
    platform.initKeyboard();
    platform.initSound();
    platform.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, "gameplay");
    addPicture("stromml", 32, 32, {8, 8, 16, 16}, kStrommlColour);
    addPicture("ltromml", 32, 32, {0, 0, 32, 32}, kLtrommlColour);
    addPicture("rtromml", 32, 32, {0, 0, 32, 32}, kRtrommlColour);
    addPicture("boden1", 32, 32, {0, 0, 16, 32}, kGroundColour);
    addPicture("coin", 32, 32, {28, 0, 4, 32}, kCoinColour);
    addPicture("grass", 32, 32, {0, 0, 32, 32}, kGrassColour);
    addPicture("grassr", 32, 32, {0, 0, 32, 32}, kGrassRightColour);
    addPicture("blankframe", 400, 100, {0, 0, 400, 100}, kFrameColour);
    eat = addSound("eat");
    finish = addSound("finish");

    play.moveIntervalMs = 150;
    play.lives = 3;
    play.player = {96.0f, 224.0f, Direction::Idle, 0};
    // Long after the start pause: the game is playing.
    play.levelStartTick = static_cast<std::int32_t>(device.ticks()) - 100000;
    play.startPauseMs = 2500;
  }

  // A keyed picture: magenta everywhere but the opaque box.
  platform::SpriteHandle addPicture(const std::string& name, int width, int height, Box opaque,
                                    platform::Colour colour) {
    const platform::SpriteHandle sprite = platform.createSprite(width, height);
    platform.startDrawing(sprite);
    platform.drawBox(0, 0, width, height, platform::kMagenta);
    platform.drawBox(opaque.x, opaque.y, opaque.width, opaque.height, colour);
    platform.stopDrawing();
    platform.setTransparentColour(sprite, platform::kMagenta);
    addEntry(name, sprite);
    return sprite;
  }

  resources::ResourceEntry& addEntry(const std::string& name) {
    resources::ResourceEntry& entry = registry.resources.add();
    entry.name = name;
    return entry;
  }
  void addEntry(const std::string& name, platform::SpriteHandle sprite) {
    addEntry(name).sprite = sprite;
    resources::rebuildResourceIndex(registry.resourceIndex, registry.resources);
  }
  void addEntry(const std::string& name, platform::SoundHandle sound) {
    addEntry(name).sound = sound;
    resources::rebuildResourceIndex(registry.resourceIndex, registry.resources);
  }

  // Takes a name out of the registry (the lookup then yields 0).
  void forget(const std::string& name) {
    registry.resources.reset();
    while (resources::ResourceEntry* entry = registry.resources.next()) {
      if (entry->name == name) registry.resources.remove();
    }
    resources::rebuildResourceIndex(registry.resourceIndex, registry.resources);
  }

  platform::SoundHandle addSound(const std::string& name) {
    const std::string path = scratch.file(name + ".wav");
    tools::writeFile(path, tools::encodeWav(std::vector<std::int16_t>(64, 100), 22050, 1));
    const platform::SoundHandle sound = platform.loadSound(path);
    addEntry(name, sound);
    return sound;
  }

  // Replaces the level with these objects (kind, x, y, screen), in file order.
  void setObjects(const std::vector<LevelObject>& objects) {
    levelData.levelObjects.clear();
    for (const LevelObject& object : objects) levelData.levelObjects.add() = object;
    rebuildObjectsByScreen(levelData.objectsByScreen, levelData.levelObjects);
    levelData.level.totalCoins = 0;
    for (const LevelObject& object : objects) levelData.level.totalCoins += object.kind == kCoin ? 1 : 0;
  }

  static LevelObject object(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t screen = 0) {
    LevelObject made;
    made.kind = kind;
    made.x = x;
    made.y = y;
    made.screen = screen;
    return made;
  }

  // The frame's clock: moves it on and takes the frame tick, as the frame loop does.
  void beginFrame(std::uint32_t advanceMs) {
    device.advance(advanceMs);
    clock.frameTick = platform.tickCount();
    platform.examineKeyboard();
    platform.clearScreen(platform::kWhite);
  }
  // Presents the frame so its pixels can be read.
  void present() { platform.flipBuffers(platform::kFlipMode); }

  std::size_t timesPlayed(platform::SoundHandle sound) const {
    std::size_t played = 0;
    for (const auto& record : device.soundsPlayed()) played += record.handle == sound ? 1 : 0;
    return played;
  }

  // The banner picture's pixels, row by row; empty when there is none.
  std::vector<platform::Colour> pixelsOf(platform::SpriteHandle sprite) {
    return tromml::testing::spritePixels(platform, sprite);
  }

  platform::testing::ScratchDir scratch;
  platform::HeadlessDevice device;
  platform::Platform platform{device};
  PlayState play;
  LevelData levelData;
  resources::Registry registry;
  FrameClock clock;
  platform::SoundHandle eat;
  platform::SoundHandle finish;
};

inline platform::Pixel pixelOf(platform::Colour colour) { return platform::pixelFromColour(colour); }

}  // namespace tromml::game::testing
