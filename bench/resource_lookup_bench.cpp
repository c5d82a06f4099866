// Resource lookups as a frame makes them: a registry of the default game's twelve names
// (after 0 or 200 names of a larger resource list), asked for the last name in the list, an
// animated name, and a name nobody bound; against a walk of the list comparing every name,
// which is what the name index replaces.
// Run: build/<dir>/bench/resource_lookup_bench (Release); compare Lookup* with Walk*.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_state.h"
#include "resources/registry.h"

namespace {

using tromml::GameState;
using tromml::resources::ResourceEntry;

GameState gameRegistry(std::int64_t extraNames) {
  GameState state;
  for (std::int64_t i = 0; i < extraNames; ++i) state.registry.resources.add().name = "extra" + std::to_string(i);
  const char* names[] = {"mainscreen", "cursor", "finish", "rtromml", "ltromml", "stromml",
                         "boden1",     "coin",   "grass",  "grassr",  "eat",     "blankframe"};
  std::int32_t handle = 1;
  for (const char* name : names) {
    ResourceEntry& entry = state.registry.resources.add();
    entry.name = name;
    entry.sprite = tromml::platform::SpriteHandle{handle++};
    if (entry.name == "coin") {
      entry.secondFrame = tromml::platform::SpriteHandle{100};
      entry.switchInterval = 250;
    }
  }
  state.clock.frameTick = 5000;
  return state;
}

tromml::platform::SpriteHandle walk(GameState& state, const std::string& name) {
  for (const ResourceEntry& entry : state.registry.resources) {
    if (entry.name == name) return entry.sprite;
  }
  return tromml::platform::SpriteHandle::kNone;
}

void LookupLastName(benchmark::State& run) {
  GameState state = gameRegistry(run.range(0));
  const std::string name = "blankframe";
  for (auto _ : run) benchmark::DoNotOptimize(tromml::resources::lookupSprite(state.registry, state.clock, name));
}
BENCHMARK(LookupLastName)->Arg(0)->Arg(200);

void LookupAnimatedName(benchmark::State& run) {
  GameState state = gameRegistry(run.range(0));
  const std::string name = "coin";
  for (auto _ : run) benchmark::DoNotOptimize(tromml::resources::lookupSprite(state.registry, state.clock, name));
}
BENCHMARK(LookupAnimatedName)->Arg(0)->Arg(200);

void LookupMissingName(benchmark::State& run) {
  GameState state = gameRegistry(run.range(0));
  const std::string name = "grassl";
  for (auto _ : run) benchmark::DoNotOptimize(tromml::resources::lookupSprite(state.registry, state.clock, name));
}
BENCHMARK(LookupMissingName)->Arg(0)->Arg(200);

void WalkLastName(benchmark::State& run) {
  GameState state = gameRegistry(run.range(0));
  const std::string name = "blankframe";
  for (auto _ : run) benchmark::DoNotOptimize(walk(state, name));
}
BENCHMARK(WalkLastName)->Arg(0)->Arg(200);

void WalkMissingName(benchmark::State& run) {
  GameState state = gameRegistry(run.range(0));
  const std::string name = "grassl";
  for (auto _ : run) benchmark::DoNotOptimize(walk(state, name));
}
BENCHMARK(WalkMissingName)->Arg(0)->Arg(200);

}  // namespace
