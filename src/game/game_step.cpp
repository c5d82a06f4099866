#include "game/game_step.h"

#include <cstdint>

#include "game/level_flow.h"
#include "game/level_screen.h"
#include "game/player_step.h"

namespace tromml::game {

namespace {

constexpr float kPageRightBeyond = 992.0f;  // x past this pages right ...
constexpr float kXAfterPagingRight = 32.0f;
constexpr float kPageLeftBelow = 32.0f;  // ... and x below this pages left
constexpr float kXAfterPagingLeft = 992.0f;

// Screen numbers wrap instead of overflowing; nobody walks 2^31 screens.
std::int32_t screenPlus(std::int32_t screen, std::int32_t delta) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(screen) + static_cast<std::uint32_t>(delta));
}

bool pagingDue(const PlayerState& player) { return player.x > kPageRightBeyond || player.x < kPageLeftBelow; }

void pageScreens(PlayState& play) {
  if (play.player.x > kPageRightBeyond) {
    play.screenIndex = screenPlus(play.screenIndex, 1);
    play.player.x = kXAfterPagingRight;
  }
  if (play.player.x < kPageLeftBelow) {
    play.screenIndex = screenPlus(play.screenIndex, -1);
    play.player.x = kXAfterPagingLeft;
  }
}

// W, S, A, D in this order; a later held key overrides an earlier one. Nothing held keeps
// the direction.
void steer(PlayerState& player, platform::Platform& platform) {
  struct Steering {
    int key;
    Direction direction;
  };
  static constexpr Steering kSteering[] = {
      {platform::key::W, Direction::Up},
      {platform::key::S, Direction::Down},
      {platform::key::A, Direction::Left},
      {platform::key::D, Direction::Right},
  };
  for (const Steering& steering : kSteering) {
    if (platform.keyDown(steering.key)) player.direction = steering.direction;
  }
}

}  // namespace

StepReport gameStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                    platform::Platform& platform) {
  const std::int32_t coinsBefore = play.player.coins;
  const std::int32_t livesBefore = play.lives;
  pageScreens(play);
  drawLevelScreen(levelData, play.screenIndex, registry, clock, platform);
  playerStep(play, levelData, registry, clock, platform);
  // The pause is measured with a fresh tick, not the frame's.
  if (play.playerDead != 0 || inStartPause(play, platform.tickCount())) {
    deathAndPause(play, levelData, registry, clock, platform);
  } else {
    steer(play.player, platform);
  }
  // A player beyond an edge is paged at the top of the next frame, which must come at once:
  // the crossing frame may look like the one before (the player's picture off screen), and
  // waiting for the next step would page and step in one frame.
  if (pagingDue(play.player)) clock.nextDue = clock.frameTick;
  return StepReport{play.player.coins - coinsBefore, play.lives < livesBefore, isGameOver(play),
                    levelWon(play, levelData.level)};
}

}  // namespace tromml::game
