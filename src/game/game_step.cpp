#include "game/game_step.h"

#include <cstdint>

#include "game/level_flow.h"
#include "game/level_screen.h"
#include "game/player_step.h"

namespace tromml::game {

namespace {

constexpr float kPageRightBeyond = 992.0f;  // x past this pages right ...
constexpr float kXAfterPagingRight = 32.0f;
constexpr float kPageLeftBelow = 32.0f;     // ... and x below this pages left
constexpr float kXAfterPagingLeft = 992.0f;

// Screen numbers wrap instead of overflowing; nobody walks 2^31 screens.
std::int32_t screenPlus(std::int32_t screen, std::int32_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(screen) + static_cast<std::uint32_t>(delta));
}

void pageScreens(GameState& state) {
  if (state.player.x > kPageRightBeyond) {
    state.screenIndex = screenPlus(state.screenIndex, 1);
    state.player.x = kXAfterPagingRight;
  }
  if (state.player.x < kPageLeftBelow) {
    state.screenIndex = screenPlus(state.screenIndex, -1);
    state.player.x = kXAfterPagingLeft;
  }
}

// W, S, A, D in this order; a later held key overrides an earlier one. Nothing held keeps
// the direction.
void steer(GameState& state, platform::Platform& platform) {
  struct Steering {
    int key;
    std::int32_t direction;
  };
  static constexpr Steering kSteering[] = {
      {platform::key::W, kUp},
      {platform::key::S, kDown},
      {platform::key::A, kLeft},
      {platform::key::D, kRight},
  };
  for (const Steering& steering : kSteering) {
    if (platform.keyDown(steering.key)) state.player.direction = steering.direction;
  }
}

}  // namespace

void gameStep(GameState& state, platform::Platform& platform) {
  state.clearColour = platform::kBlack;
  pageScreens(state);
  drawLevelScreen(state, platform);
  playerStep(state, platform);
  // The pause is measured with a fresh tick, not the frame's.
  if (state.playerDead != 0 || ticksSince(platform.tickCount(), state.levelStartTick) <= state.startPauseMs) {
    deathAndPause(state, platform);
    return;
  }
  steer(state, platform);
}

}  // namespace tromml::game
