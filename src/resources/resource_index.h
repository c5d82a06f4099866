// The registry's name index: for each name, the position of its first entry in the
// resource list, so a lookup costs one hash probe instead of a walk of the whole list.
// The entries themselves (and their animation state) stay in the list; the index only
// points into it. Built by the loader, rebuilt after a release, and rebuilt by the lookup
// itself whenever the list no longer has the length it was built for.
//
// Called by: resources/registry.cpp. Lives in the Registry as `resourceIndex`.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "resources/resource_entry.h"
#include "state/cursor_list.h"

namespace tromml::resources {

struct ResourceIndex {
  std::unordered_map<std::string, std::size_t> firstPositionByName;
  std::size_t entryCount = 0;  // length of the list the index was built for
};

// Indexes the list afresh; an earlier entry always wins over a later one of the same name.
void rebuildResourceIndex(ResourceIndex& index, const CursorList<ResourceEntry>& entries);

// The first entry of the list with exactly this name, or nullptr. Rebuilds a stale index.
ResourceEntry* findFirstResource(ResourceIndex& index, CursorList<ResourceEntry>& entries, const std::string& name);

}  // namespace tromml::resources
