// Matching a frame's commands against those of the frame on show (called by compositor.cpp
// when it composes): equal commands show equal pixels, so only the columns of the commands
// the two lists do not share are composed again. Internal to the compositor.
#pragma once

#include <vector>

#include "platform/compositor_commands.h"

namespace tromml::platform::compositing {

// Marks in regions (one a band of rows) the columns the command covers on a screen of
// columns x rows.
void markShown(const Command& c, int columns, int rows, std::vector<Columns>& regions);

// Marks the columns of the commands that the recorded list (now) and the composed one
// (then) do not share, matching them in order: after a difference, the next equal pair is
// looked for a few commands ahead on either side (commands added or removed), else the two
// differ in place. False, with regions half marked, after too many differences.
bool markDifferences(const CommandList& now, const CommandList& then, int columns, int rows,
                     std::vector<Columns>& regions);

}  // namespace tromml::platform::compositing
