// The names of the levels the editor works on: which names it opens (a level's file, never
// the level list, the resource list, a recovery or temporary file, or anything else not
// named as a level), and a free name for a new level, one that neither a file below
// "./data/levels/" nor an entry of the level list has, so a new level never takes over
// another entry's line.
//
// Called by main() for --edit, by the replay for the level a recording edited, by the
// chooser for its levels, by the editor mode for a new level and a pasted one, and by
// openForEditing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tromml::editor {

// Why the editor does not open `map` (a name below "./data/levels/" in the code page, as the
// level list gives it), in one line naming it; "" when it is a level's name: a relative name
// ending in ".lvl", of no hidden file and without "..".
std::string refusedLevelName(std::string_view map);

// The names the level list gives its levels, in its order.
std::vector<std::string> listedLevelNames(platform::Platform& platform);

// True when no file or link below "./data/levels/" has the name (one the editor made, in
// plain ASCII), and no level of `listed`.
bool levelNameFree(const std::string& map, const std::vector<std::string>& listed);

// The name of a new level: the first "level<n>.lvl", from n one past the listed levels, that
// is free.
std::string newLevelName(const std::vector<std::string>& listed);

}  // namespace tromml::editor
