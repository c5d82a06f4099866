// Loading a level of 1,000,000 objects from its file, against reading the same file's
// bytes; and reading a level list of 10,000 levels.
//   LoadLevel        clearLevel + loadLevel of the file, through "./data/levels/"
//   LoadLevelVariedTexts  the same for a level whose texts vary in length from 0 to 10
//                    bytes at random, so the loader meets lengths it cannot foresee
//   LoadLevelFromMemory   the parse alone: the file's bytes already in memory
//   ReadWholeFile    the file's bytes read into memory through the game's readWholeFile
//   ReadFileInOneGo  the same with a single read() into a buffer of the file's size
//   ReadEveryByte    the file's bytes read one by one through the game's file reads
//   LoadLevelList    loadLevelList of a list naming 10,000 levels
// Run: build/<dir>/bench/level_load_bench (Release). Each benchmark works in its own
// temporary folder holding data/levels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "game/level_layout.h"
#include "game/level_list.h"
#include "level_folder.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"

namespace {

using namespace tromml;

constexpr int kObjects = 1'000'000;
constexpr int kLevels = 10'000;

// A level of kObjects ground tiles and coins over many screens, as the compiler writes it;
// with varied texts, each object's text is 0 to 10 letters long, at random.
std::string millionObjectLevel(bool variedTexts = false) {
  std::vector<std::uint8_t> bytes;
  game::LevelHeader header;
  header.objectCount = kObjects;
  game::appendLevelHeader(bytes, header);
  std::uint32_t random = 12345;
  game::LevelObject object;
  for (int i = 0; i < kObjects; ++i) {
    object.kind = i % 3 == 0 ? game::kCoin : game::kGround;
    object.objectNumber = i + 1;
    if (variedTexts) {
      random = random * 1664525u + 1013904223u;
      object.objectText = std::string((random >> 16) % 11, 'a');
    } else {
      object.objectText = game::kindText(object.kind);
    }
    object.x = (i % 32) * 32;
    object.y = (i / 32 % 24) * 32;
    object.screen = i / 768;
    game::appendLevelRecord(bytes, object);
  }
  return std::string(bytes.begin(), bytes.end());
}

std::string longLevelList() {
  std::string text = "[general]\nlevels = " + std::to_string(kLevels) + "\n";
  for (int i = 1; i <= kLevels; ++i) {
    const std::string number = std::to_string(i);
    text.append("[").append(number).append("]\nmap = level").append(number).append(".lvl\ndesc = Ebene ");
    text.append(number).append("\\nNoch eine\n");
  }
  return text;
}

struct HeadlessPlatform {
  platform::HeadlessDevice device;
  platform::Platform pf{device};
};

void loadLevelOf(benchmark::State& state, const std::string& bytes) {
  const bench::LevelFolder folder("million.lvl", bytes);
  HeadlessPlatform platform;
  game::LevelData level;
  for (auto _ : state) {
    state.PauseTiming();
    game::clearLevel(level);
    state.ResumeTiming();
    game::loadLevel(level, platform.pf, "million.lvl");
  }
  if (level.levelObjects.count() != kObjects || level.level.totalCoins != (kObjects + 2) / 3) {
    state.SkipWithError("the level did not load whole");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void LoadLevel(benchmark::State& state) { loadLevelOf(state, millionObjectLevel()); }
BENCHMARK(LoadLevel)->Unit(benchmark::kMillisecond);

void LoadLevelVariedTexts(benchmark::State& state) { loadLevelOf(state, millionObjectLevel(true)); }
BENCHMARK(LoadLevelVariedTexts)->Unit(benchmark::kMillisecond);

void LoadLevelFromMemory(benchmark::State& state) {
  const std::string bytes = millionObjectLevel();
  HeadlessPlatform platform;
  game::LevelData level;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (auto _ : state) {
    state.PauseTiming();
    game::clearLevel(level);
    const platform::FileHandle file = platform.pf.openMemoryFile({data, bytes.size()});
    state.ResumeTiming();
    game::loadLevelFromFile(level, platform.pf, file);
    state.PauseTiming();
    platform.pf.closeFile(file);
    state.ResumeTiming();
  }
  if (level.levelObjects.count() != kObjects) state.SkipWithError("the level did not load whole");
}
BENCHMARK(LoadLevelFromMemory)->Unit(benchmark::kMillisecond);

void ReadWholeFile(benchmark::State& state) {
  const std::string bytes = millionObjectLevel();
  const bench::LevelFolder folder("million.lvl", bytes);
  for (auto _ : state) {
    const auto read = platform::readWholeFile("./data/levels/million.lvl", 1u << 30);
    if (!read || read->size() != bytes.size()) state.SkipWithError("the file was not read whole");
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadWholeFile)->Unit(benchmark::kMillisecond);

void ReadFileInOneGo(benchmark::State& state) {
  const std::string bytes = millionObjectLevel();
  const bench::LevelFolder folder("million.lvl", bytes);
  for (auto _ : state) {
    const int fd = ::open("./data/levels/million.lvl", O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    const auto size = static_cast<std::size_t>(info.st_size);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, buffer.get() + got, size - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != bytes.size()) state.SkipWithError("the file was not read whole");
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadFileInOneGo)->Unit(benchmark::kMillisecond);

void ReadEveryByte(benchmark::State& state) {
  const std::string bytes = millionObjectLevel();
  const bench::LevelFolder folder("million.lvl", bytes);
  HeadlessPlatform platform;
  for (auto _ : state) {
    const platform::FileHandle file = platform.pf.openFileForReading("./data/levels/million.lvl");
    std::uint32_t sum = 0;
    std::size_t count = 0;
    while (!platform.pf.endOfFile(file)) {
      sum += platform.pf.readByte(file);
      ++count;
    }
    platform.pf.closeFile(file);
    if (count != bytes.size()) state.SkipWithError("the file was not read whole");
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadEveryByte)->Unit(benchmark::kMillisecond);

void LoadLevelList(benchmark::State& state) {
  const bench::LevelFolder folder("levellist.txt", longLevelList());
  HeadlessPlatform platform;
  CursorList<game::LevelEntry> levels;
  for (auto _ : state) {
    game::loadLevelList(levels, platform.pf);
  }
  if (levels.count() != kLevels) state.SkipWithError("the level list did not load whole");
}
BENCHMARK(LoadLevelList)->Unit(benchmark::kMillisecond);

}  // namespace
