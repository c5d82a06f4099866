// The resource registry: names bound to pictures and sounds by the resource list.
//   loadResourceList  start-up, once, with "./data/ressources.txt"
//   lookupSprite      everyone who draws a picture or tests a collision
//   lookupSound       everyone who plays a sound
//   releaseResources  the frame loop, when Escape quits
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "resources/resource_entry.h"
#include "resources/resource_index.h"
#include "state/cursor_list.h"
#include "state/frame_clock.h"

namespace tromml::resources {

// A resource list is a few hundred lines; a larger file than this is not read: a line on
// stderr, and the message box of a list that cannot be read.
inline constexpr std::int64_t kMaxResourceListBytes = std::int64_t{16} << 20;

// The registry: one entry per resource line, in file order, and the index of each name's
// first entry.
struct Registry {
  CursorList<ResourceEntry> resources;
  ResourceIndex resourceIndex;
};

// 1 when the file was read to its end, 0 when it could not be read at all.
int loadResourceList(Registry& registry, platform::Platform& platform, const std::string& fileName);
// Reads the resource lines of a file already open (which stays open), as loadResourceList
// does after opening its file; fuzzers feed it memory files.
void loadResourceListFromFile(Registry& registry, platform::Platform& platform, platform::FileHandle file);
// The resource bound to the name, none (`kNone`) when there is none: the picture of a picture
// line, the sound of a sound line (a name bound to the other kind gives none). An animated picture shows the frame
// due at the clock's tick, and notes in the clock when it switches next.
platform::SpriteHandle lookupSprite(Registry& registry, FrameClock& clock, const std::string& name);
// The picture bound to the name as it stands still: an animated picture's first frame,
// whatever the tick, with nothing noted in any clock (for views that never change alone).
platform::SpriteHandle lookupStillSprite(Registry& registry, const std::string& name);
platform::SoundHandle lookupSound(Registry& registry, const std::string& name);
void releaseResources(Registry& registry, platform::Platform& platform);

}  // namespace tromml::resources
