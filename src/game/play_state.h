// A game being played: which screen the program shows, the player, the lives and the level
// flow's marks, the level list with its cursor on the level being played, and the banner.
// Start-up and the return to the main menu set it; the level flow, the game step and the
// main menu's new game change it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "game/level_types.h"
#include "platform/types.h"
#include "state/cursor_list.h"

namespace tromml::game {

// The player's direction of travel, with the numbers a game has always used.
enum class Direction : std::int32_t {
  Right = 6,
  Left = 7,
  Up = 8,
  Down = 9,
  Idle = 10,  // no travel
};

inline std::ostream& operator<<(std::ostream& out, Direction direction) {
  return out << static_cast<std::int32_t>(direction);
}

// Screen states.
inline constexpr const char* kMainScreen = "mainscreen";
inline constexpr const char* kGameScreen = "game";

struct PlayerState {
  float x = 0.0f;
  float y = 0.0f;
  Direction direction{};
  std::int32_t coins = 0;
};

struct PlayState {
  std::int32_t startPauseMs = 0;
  std::string screenState;
  std::int32_t levelsStarted = 0;
  std::int32_t screenIndex = 0;  // the screen of the level shown
  std::int32_t playerDead = 0;
  std::int32_t moveIntervalMs = 0;
  std::int32_t lastMoveTick = 0;
  std::int32_t lives = 0;
  platform::SpriteHandle bannerSprite = 0;
  std::int32_t levelStartTick = 0;
  PlayerState player;
  CursorList<LevelEntry> levels;
};

}  // namespace tromml::game
