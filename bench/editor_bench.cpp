// The level editor on a level of 1,000,000 objects (1,000 screens of 1,000), against a
// level of one such screen; and saving that level, against writing its bytes in one go.
//   EditorFrameOneScreen/Kept   one editor frame (level, grid, marks, palette, status
//                               line, pointer) on the one-screen level, nothing changed
//   EditorFrameThousandScreens  the same on screen 500 of the million-object level
//   .../Redrawn                 the same with the screen's picture drawn again each frame,
//                               as while the player paints
//   SaveEdited                  the million-object level with one edit: its bytes made
//                               from the kept records and written whole (temporary file,
//                               flush to disk, rename)
//   WriteInOneGo                the same bytes written by one write() and flushed to disk
//   WriteInOneGoNoFlush         the same without the flush
// Run: build/<dir>/bench/editor_bench (Release); see docs/HACKING.md "Benchmarks".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_mode.h"
#include "app/game_state.h"
#include "app/modes.h"
#include "editor/editor_file.h"
#include "game/level_layout.h"
#include "level_folder.h"
#include "platform/device/headless_device.h"
#include "platform/file_writing.h"
#include "platform/platform.h"
#include "resources/resource_index.h"

namespace {

using namespace tromml;

constexpr int kObjectsPerScreen = 1000;

// Screens of 1,000 ground tiles, coins and grass each, off the grid at a 28-pixel pitch, as
// a stranger's level might hold them.
std::vector<std::uint8_t> levelOf(int screens) {
  std::vector<std::uint8_t> bytes;
  game::LevelHeader header;
  header.objectCount = screens * kObjectsPerScreen;
  game::appendLevelHeader(bytes, header);
  game::LevelObject object;
  for (int screen = 0; screen < screens; ++screen) {
    for (int i = 0; i < kObjectsPerScreen; ++i) {
      object.kind = game::kKnownKinds[static_cast<std::size_t>(i) % std::size(game::kKnownKinds)].kind;
      object.objectNumber = screen * kObjectsPerScreen + i + 1;
      object.objectText = game::kindText(object.kind);
      object.x = i % 37 * 28 + 26;
      object.y = i / 37 * 28 + 14;
      object.screen = screen;
      game::appendLevelRecord(bytes, object);
    }
  }
  return bytes;
}

struct World {
  bench::LevelFolder folder;
  platform::HeadlessDevice device;
  platform::Platform platform{device};
  GameState state;

  explicit World(int screens) {
    platform.initBaseServices();
    platform.initSprites();
    platform.initKeyboard();
    platform.initMouse();
    platform.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, "bench");
    std::vector<const char*> pictures;
    for (const game::KnownKind& known : game::kKnownKinds) pictures.push_back(known.picture);
    pictures.push_back(resources::asset::kCursor);
    for (const char* name : pictures) {
      const platform::SpriteHandle sprite = platform.createSprite(32, 32);
      platform.startDrawing(sprite);
      platform.drawBox(0, 0, 32, 32, platform::kMagenta);
      platform.drawBox(8, 8, 16, 16, platform::colourFromRgb(120, 70, 20));
      platform.stopDrawing();
      platform.setTransparentColour(sprite, platform::kMagenta);
      resources::ResourceEntry& entry = state.registry.resources.add();
      entry.name = name;
      entry.sprite = sprite;
    }
    resources::rebuildResourceIndex(state.registry.resourceIndex, state.registry.resources);
    const std::vector<std::uint8_t> bytes = levelOf(screens);
    std::ofstream("data/levels/bench.lvl", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    state.editor.document.map = "bench.lvl";
    app::editorMode().enter(state, platform);
  }

  void frame() {
    device.advance(10);
    app::editorMode().frame(state, platform);
  }
};

enum class Picture { Kept, Redrawn };

void runFrames(benchmark::State& bench, World& world, Picture picture) {
  world.frame();
  if (world.state.editor.document.level.objectsOnScreen(world.state.editor.view.screen).size() != kObjectsPerScreen) {
    bench.SkipWithError("wrong screen");
  }
  for (auto _ : bench) {
    if (picture == Picture::Redrawn) world.state.editor.view.picture.shows.reset();
    world.frame();
  }
}

World& millionWorld() {
  static std::unique_ptr<World> world;  // made once: a million objects take a while
  if (!world) world = std::make_unique<World>(1000);
  return *world;
}

void EditorFrameOneScreen(benchmark::State& bench, Picture picture) {
  World world(1);
  runFrames(bench, world, picture);
}
BENCHMARK_CAPTURE(EditorFrameOneScreen, Kept, Picture::Kept)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorFrameOneScreen, Redrawn, Picture::Redrawn)->Unit(benchmark::kMicrosecond);

void EditorFrameThousandScreens(benchmark::State& bench, Picture picture) {
  World& world = millionWorld();
  world.state.editor.view.screen = 500;
  runFrames(bench, world, picture);
}
BENCHMARK_CAPTURE(EditorFrameThousandScreens, Kept, Picture::Kept)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorFrameThousandScreens, Redrawn, Picture::Redrawn)->Unit(benchmark::kMicrosecond);

void SaveEdited(benchmark::State& bench) {
  World& world = millionWorld();
  world.state.editor.document.level.place({3, 5, 5}, game::kCoin);
  for (auto _ : bench) {
    if (!editor::saveEdited(world.state.editor)) bench.SkipWithError("not saved");
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(world.state.editor.document.level.fileBytes().size()));
}
BENCHMARK(SaveEdited)->Unit(benchmark::kMillisecond);

void writeInOneGo(benchmark::State& bench, bool flush) {
  World& world = millionWorld();
  world.state.editor.document.level.place({3, 5, 5}, game::kCoin);
  const std::vector<std::uint8_t> bytes = world.state.editor.document.level.fileBytes();
  for (auto _ : bench) {
    const int fd = ::open("data/levels/plain.lvl", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        (flush && ::fsync(fd) != 0)) {
      bench.SkipWithError("not written");
    }
    ::close(fd);
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void WriteInOneGo(benchmark::State& bench) { writeInOneGo(bench, true); }
BENCHMARK(WriteInOneGo)->Unit(benchmark::kMillisecond);

void WriteInOneGoNoFlush(benchmark::State& bench) { writeInOneGo(bench, false); }
BENCHMARK(WriteInOneGoNoFlush)->Unit(benchmark::kMillisecond);

}  // namespace
