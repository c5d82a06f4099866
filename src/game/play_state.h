// A game being played: the player, the lives and the level flow's marks, the level list
// with its cursor on the level being played, and the banner. The main menu's entry resets
// it; the level flow, the game step and what plays a level change it.
#pragma once

#include <cstdint>
#include <ostream>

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

struct PlayerState {
  float x = 0.0f;
  float y = 0.0f;
  Direction direction{};
  std::int32_t coins = 0;
};

struct PlayState {
  std::int32_t startPauseMs = 0;
  std::int32_t levelsStarted = 0;
  std::int32_t screenIndex = 0;       // the screen of the level shown
  std::int32_t playerDead = 0;        // 1 from the touch of ground until a life is taken (see isGameOver)
  std::int32_t moveIntervalMs = 150;  // the player's pace: one step at most this often
  std::int32_t lastMoveTick = 0;
  std::int32_t lives = 0;
  platform::SpriteHandle bannerSprite;
  std::int32_t levelStartTick = 0;
  PlayerState player;
  CursorList<LevelEntry> levels;
};

// The player died with no life left: the game-over banner stays up until Escape. A death
// with lives left is taken back in the frame it happens, so a player still dead when the
// frame ends is a game over.
inline bool isGameOver(const PlayState& play) { return play.playerDead != 0; }

}  // namespace tromml::game
