// One level played by the game's rules outside the level list: the editor's play-test and a
// shared level. Both start it as a level start does, with three lives and the title as the
// banner, and play it with the game's step and heads-up display; each mode decides what
// winning and Escape mean.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_state.h"
#include "game/game_step.h"
#include "platform/platform.h"

namespace tromml::app {

// The level start's resets of a level played alone, the level being in levelData: three
// lives, no coins, the player at the start, the level started at startTick. Also used by
// the run's check (app/run_check.h), which plays the level as the game does.
void resetSingleLevel(game::PlayState& play, game::LevelData& levelData, std::int32_t startTick);

// Starts the level already in state.levelData on the screen the mode shows it under.
void startSingleLevel(GameState& state, platform::Platform& platform, const std::string& title, ScreenState screen);

enum class SingleLevelFrame { Playing, Won, Quit };

// What a mode draws over the frame, after the heads-up display and before a won frame is
// put on show; it is told what the frame's game step did.
using DrawOver = void (*)(GameState& state, platform::Platform& platform, const game::StepReport& step);

// One frame's play after beginFrame: clear, the game step, the widgets, the heads-up
// display and what the mode draws over them. Won when every coin is taken: the finish
// sound has started and the frame is on show. Quit when the close button was clicked.
SingleLevelFrame playSingleLevelFrame(GameState& state, platform::Platform& platform, DrawOver drawOver = nullptr);

}  // namespace tromml::app
