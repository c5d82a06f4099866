// How long the preference reader takes to parse a long level list and to read every
// level's entry back, as the level-list loader does at each entry into the main menu.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/preferences.h"

namespace {

// A level list in UTF-8 with the byte-order mark, or without it as Linux editors save it.
std::string levelList(int levels, bool withMark) {
  std::string file =
      std::string(withMark ? "\xEF\xBB\xBF" : "") + "[general]\nlevels = " + std::to_string(levels) + "\n";
  for (int level = 1; level <= levels; ++level) {
    const std::string number = std::to_string(level);
    file += "[" + number + "]\nmap = level" + number + ".lev\ndesc = Stufe " + number +
            " \xE2\x80\x93 M\xC3\xBCnzen\\nLos\n";
  }
  return file;
}

void readWholeLevelList(benchmark::State& state, bool withMark) {
  const std::string file = levelList(static_cast<int>(state.range(0)), withMark);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  for (auto _ : state) {
    tromml::platform::Preferences prefs;
    prefs.openPreferenceBytes(bytes);
    prefs.selectPreferenceGroup("general");
    const std::int32_t levels = prefs.readPreferenceInteger("levels", 0);
    std::size_t characters = 0;
    for (std::int32_t level = 1; level <= levels; ++level) {
      prefs.selectPreferenceGroup(std::to_string(level));
      characters += prefs.readPreferenceString("map", "").size() + prefs.readPreferenceString("desc", "").size();
    }
    benchmark::DoNotOptimize(characters);
    prefs.closePreferences();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
void ReadWholeLevelList(benchmark::State& state) { readWholeLevelList(state, true); }
void ReadWholeLevelListWithoutMark(benchmark::State& state) { readWholeLevelList(state, false); }
BENCHMARK(ReadWholeLevelList)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadWholeLevelListWithoutMark)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
