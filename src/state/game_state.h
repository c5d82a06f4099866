// GameState: the one record that holds all of the game's state. main() owns it and
// hands it by reference to every operation; nothing of the game lives anywhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/level_types.h"
#include "game/screen_index.h"
#include "gui/widget.h"
#include "platform/types.h"
#include "resources/resource_entry.h"
#include "resources/resource_index.h"
#include "state/cursor_list.h"

namespace tromml {

// Player directions.
inline constexpr std::int32_t kRight = 6;
inline constexpr std::int32_t kLeft = 7;
inline constexpr std::int32_t kUp = 8;
inline constexpr std::int32_t kDown = 9;
inline constexpr std::int32_t kIdle = 10;

// Screen states.
inline constexpr const char* kMainScreen = "mainscreen";
inline constexpr const char* kGameScreen = "game";

struct PlayerState {
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t direction = 0;
  std::int32_t coins = 0;
};

struct GameState {
  std::int32_t startPauseMs = 0;
  std::string screenState;
  std::int32_t levelsStarted = 0;
  std::int32_t screenIndex = 0;
  std::int32_t playerDead = 0;
  std::int32_t moveIntervalMs = 0;
  std::int32_t lastMoveTick = 0;
  std::int32_t lives = 0;
  std::int32_t frameTick = 0;
  std::string clickedWidgetId;
  gui::StyleColours styleColours;
  std::int32_t hudY = 0;
  platform::SpriteHandle bannerSprite = 0;
  platform::Colour clearColour = 0;
  std::int32_t dialogX = 0;
  std::int32_t dialogY = 0;
  std::int32_t levelStartTick = 0;
  PlayerState player;
  game::LevelHeader level;
  CursorList<resources::ResourceEntry> resources;
  resources::ResourceIndex resourceIndex;  // first entry of each name in `resources`
  CursorList<gui::Widget> widgets;
  CursorList<game::LevelEntry> levels;
  CursorList<std::int32_t> levelValues;
  CursorList<game::LevelObject> levelObjects;
  game::ScreenIndex objectsByScreen;  // `levelObjects` by screen, for the game step
  // The earliest tick at which a timer checked during the frame fires next (see
  // timerFires); reset at the start of each frame.
  std::optional<std::int32_t> nextDue;
};

// Wrap-safe tick arithmetic. Ticks are 32-bit millisecond counts that wrap, so times are
// compared by their difference, never by adding to a tick.
constexpr std::int32_t ticksSince(std::int32_t now, std::int32_t since) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(since));
}

// True when `interval` milliseconds have passed from `since` to `now`. A `since` that lies
// more than 24 days back (or a clock that jumped back) reads as a negative difference and
// also counts as due, so a stale mark such as the 0 of a fresh game never blocks.
constexpr bool tickReached(std::int32_t now, std::int32_t since, std::int32_t interval) {
  const std::int32_t elapsed = ticksSince(now, since);
  return elapsed < 0 || elapsed >= interval;
}

// A timer that fires every `interval` ms of the frame's tick: true when tickReached says
// so, and then `since` becomes the frame's tick. Either way it notes in state.nextDue the
// tick it fires on next, so that a frame in which nothing happens may wait until then.
inline bool timerFires(GameState& state, std::int32_t& since, std::int32_t interval) {
  const bool fires = tickReached(state.frameTick, since, interval);
  if (fires) since = state.frameTick;
  const auto due =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(since) + static_cast<std::uint32_t>(interval));
  if (!state.nextDue || ticksSince(due, state.frameTick) < ticksSince(*state.nextDue, state.frameTick)) {
    state.nextDue = due;
  }
  return fires;
}

}  // namespace tromml
