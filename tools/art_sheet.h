// The art sheet: one PNG-ready picture showing every picture of the default game,
// the small ones blown up on a checkerboard (which marks the keyed pixels), plus a
// mock-up of the main menu and of a level with a banner, to judge the look at a glance.
// Called by artgen --sheet.
#pragma once

#include "art_canvas.h"

namespace tromml::tools::art {

Canvas paintSheet();

}  // namespace tromml::tools::art
