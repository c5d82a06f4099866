// Level flow: starting levels from the level list, resets, completion, lives, banners.
// Called by the main menu (new game), the frame loop (completion) and the game step
// (death and start pause).
#pragma once

#include <string>

#include "game/level_data.h"
#include "game/play_state.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::game {

// True while the pause after the level start lasts at the tick `now`: the banner shows and
// the player cannot move.
bool inStartPause(const PlayState& play, std::int32_t now);

void startNextLevel(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                    platform::Platform& platform);
// A life lost puts the player back (full false); a level start also empties the level.
void resetLevelState(PlayState& play, LevelData& levelData, bool full);
void checkLevelComplete(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                        platform::Platform& platform);
void deathAndPause(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                   platform::Platform& platform);
// Draws the text into a new banner picture, which replaces the last one.
void showBanner(PlayState& play, resources::Registry& registry, FrameClock& clock, platform::Platform& platform,
                const std::string& text);

}  // namespace tromml::game
