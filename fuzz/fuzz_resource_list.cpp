// The resource list: the bytes as an open file through the registry's list reader, then a
// lookup of every name read and the release Escape makes. The paths the lines name are
// opened for real, so run it in an empty folder (run_fuzzers.sh does).
#include <string>
#include <vector>

#include "fuzz_platform.h"
#include "resources/registry.h"
#include "resources/resource_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  static resources::Registry registry;
  static FrameClock clock;
  const platform::FileHandle file = pf.openMemoryFile(fuzz::inputBytes(data, size));
  resources::loadResourceListFromFile(registry, pf, file);
  pf.closeFile(file);

  std::vector<std::string> names;
  registry.resources.reset();
  while (const resources::ResourceEntry* entry = registry.resources.next()) names.push_back(entry->name);
  for (const std::string& name : names) {
    resources::lookupSprite(registry, clock, name);
    resources::lookupSound(registry, name);
  }

  resources::releaseResources(registry, pf);
  // Sounds outlive a release, as in the game; the fuzzer frees them to start afresh.
  registry.resources.reset();
  while (const resources::ResourceEntry* entry = registry.resources.next()) pf.freeSound(entry->sound);
  registry.resources.clear();
  resources::rebuildResourceIndex(registry.resourceIndex, registry.resources);
  return 0;
}
