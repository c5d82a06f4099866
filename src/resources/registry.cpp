#include "resources/registry.h"

namespace tromml::resources {

// Placeholder until the registry is built: nothing is loaded, every lookup misses.
int loadResourceList(GameState&, platform::Platform&, const std::string&) { return 0; }
std::int32_t lookupResource(GameState&, const std::string&) { return 0; }
void releaseResources(GameState&, platform::Platform&) {}

}  // namespace tromml::resources
