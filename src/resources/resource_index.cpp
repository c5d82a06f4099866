/*
 * Answers a lookup by hashing the name to a stored list position, then compares the name found
 * there, and re-indexes when the length or that name disagrees.
 */
#include "resources/resource_index.h"

#include <iterator>

namespace tromml::resources {

void rebuildResourceIndex(ResourceIndex& index, const CursorList<ResourceEntry>& entries) {
  index.firstPositionByName.clear();
  std::size_t position = 0;
  for (const ResourceEntry& entry : entries) {
    index.firstPositionByName.try_emplace(entry.name, position);  // keeps the earlier one
    // Duplicates are counted too, so positions match the list: names a, b, a, c give a=0, b=1,
    // c=3.
    ++position;
  }
  index.entryCount = position;
}

namespace {

ResourceEntry* entryAt(CursorList<ResourceEntry>& entries, std::size_t position) {
  if (position >= entries.count()) return nullptr;
  // Points into the list's vector, so adding or removing entries can invalidate it.
  return &*std::next(entries.begin(), static_cast<std::ptrdiff_t>(position));
}

ResourceEntry* probe(ResourceIndex& index, CursorList<ResourceEntry>& entries, const std::string& name) {
  const auto found = index.firstPositionByName.find(name);
  if (found == index.firstPositionByName.end()) return nullptr;
  return entryAt(entries, found->second);
}

}  // namespace

ResourceEntry* findFirstResource(ResourceIndex& index, CursorList<ResourceEntry>& entries, const std::string& name) {
  if (index.entryCount != entries.count()) rebuildResourceIndex(index, entries);
  ResourceEntry* entry = probe(index, entries, name);
  if (entry != nullptr && entry->name == name) return entry;
  if (entry == nullptr) return nullptr;
  // The list was changed behind the index's back without changing its length.
  rebuildResourceIndex(index, entries);
  // The index is fresh now, so a hit needs no second name check, and nullptr means no entry has
  // the name.
  return probe(index, entries, name);
}

}  // namespace tromml::resources
