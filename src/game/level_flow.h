// Level flow: starting levels from the level list, resets, the rule of a won level, lives,
// banners. Called by what plays a level (its start, its end) and by the game step (death and
// start pause).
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
// Every coin of the level is taken (a signed comparison: a level that counts no coins is won
// at once). What a won level leads to is for the caller to decide.
bool levelWon(const PlayState& play, const LevelHeader& level);
// The sound every won level plays.
void playFinishSound(resources::Registry& registry, platform::Platform& platform);
void deathAndPause(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                   platform::Platform& platform);
// Draws the banner picture at its place on the screen.
void drawBanner(const PlayState& play, platform::Platform& platform);
// Draws the text into a new banner picture, which replaces the last one.
void showBanner(PlayState& play, resources::Registry& registry, FrameClock& clock, platform::Platform& platform,
                const std::string& text);

}  // namespace tromml::game
