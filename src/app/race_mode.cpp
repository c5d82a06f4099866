#include "app/race_mode.h"

#include <algorithm>
#include <iostream>

#include "app/best_runs.h"
#include "app/frame_steps.h"
#include "app/hud.h"
#include "app/single_level.h"
#include "game/level_flow.h"
#include "game/player_step.h"
#include "game/share_code.h"
#include "platform/race_link.h"
#include "platform/share_page.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::app {

namespace {

constexpr std::uint8_t kGhostAlpha = 112;   // of 255: the level shows through
constexpr int kRaceClockX = 260;            // right of the coins and lives
constexpr std::int32_t kClockStepMs = 100;  // the clock shows tenths
constexpr std::int32_t kResultPauseMs = 2500;

// The ghost where the run stood at `time`, when it stood on the screen shown; the frame is
// due again when the ghost moves next.
void drawGhost(GameState& state, platform::Platform& platform, const CheckedRun& rival, std::int32_t time) {
  const GhostPlace& ghost = ghostAt(rival, time);
  if (ghost.screen == state.play.screenIndex) {
    const platform::SpriteHandle picture =
        resources::lookupSprite(state.registry, state.clock, game::pictureOfDirection(ghost.direction));
    platform.displayBlendedSprite(picture, ghost.x, ghost.y, kGhostAlpha);
  }
  const auto next = std::upper_bound(rival.track.begin(), rival.track.end(), time,
                                     [](std::int32_t t, const GhostPlace& place) { return t < place.time; });
  if (next != rival.track.end()) noteDue(state.clock, tickAfter(state.play.levelStartTick, next->time));
}

// The time since the level's start in tenths, and the run's; the frame is due again at the
// next tenth.
void drawRaceClock(GameState& state, platform::Platform& platform, std::int32_t time) {
  const std::string shown = game::runTimeText(std::max(time, 0) / kClockStepMs * kClockStepMs);
  drawHudText(kRaceClockX, hudLineY(0), "ZEIT : " + shown.substr(0, shown.size() - 1), platform);
  if (state.race->rival)
    drawHudText(kRaceClockX, hudLineY(1), "GEIST : " + game::runTimeText(state.race->rival->time), platform);
  noteDue(state.clock, tickAfter(state.play.levelStartTick, (std::max(time, 0) / kClockStepMs + 1) * kClockStepMs));
}

// The player's run as a challenge: checked as a friend's game will check it, then its link
// on stdout and where the platform offers it (the page), else in the clipboard.
void giveChallenge(GameState& state, platform::Platform& platform) {
  const Race& race = *state.race;
  std::string reason;
  std::optional<CheckedRun> checked;
  if (race.own.tooLong) reason = "the run is longer than a run may be";
  if (reason.empty()) checked = checkRun(*state.sharedLevel, race.own.run, reason);
  const std::optional<std::string> code =
      checked ? game::encodeChallengeCode(*state.sharedLevel, race.own.run, reason) : std::nullopt;
  if (!code) {
    std::cerr << "tromml: no challenge from this run: " << reason << '\n';
    return;
  }
  const std::string link = game::shareLink(platform::sharePageAddress(), *code);
  std::cout << link << std::endl;
  const std::string rivalTime = race.rival ? game::runTimeText(race.rival->time) : "";
  if (!platform::offerRaceLink(link, game::runTimeText(game::runTime(race.own.run)), rivalTime))
    platform.setClipboardText(link);
  if (state.keepsRuns && keepBestRun(*state.sharedLevel, race.own.run, std::cerr))
    std::cout << "Deine beste Zeit bisher" << std::endl;
}

// The won race: the player's time against the run's, on stdout and in the banner.
void finishRace(GameState& state, platform::Platform& platform) {
  const Race& race = *state.race;
  const std::string own = game::runTimeText(game::runTime(race.own.run));
  const std::string against = race.rival ? " gegen " + game::runTimeText(race.rival->time) : "";
  std::cout << "Deine Zeit: " << own << against << std::endl;
  giveChallenge(state, platform);
  game::showBanner(state.play, state.registry, state.clock, platform, own + against);
  game::drawBanner(state.play, platform);
}

void drawOverRace(GameState& state, platform::Platform& platform, const game::StepReport& step) {
  Race& race = *state.race;
  noteStepTaken(race.own, state.play, state.clock.frameTick);
  const std::int32_t time = ticksSince(state.clock.frameTick, state.play.levelStartTick);
  if (race.rival) drawGhost(state, platform, *race.rival, time);
  drawRaceClock(state, platform, time);
  if (step.levelWon) finishRace(state, platform);
}

}  // namespace

void RaceMode::enter(GameState& state, platform::Platform& platform) const {
  const game::SharedLevel& level = state.sharedLevel.value();
  state.race->own = RunTaker{};
  game::fillLevelData(level, state.levelData);
  startSingleLevel(state, platform, level.title, ScreenState::Race);
}

FrameOutcome RaceMode::frame(GameState& state, platform::Platform& platform) const {
  const FrameStart start = beginFrame(state, platform);
  noteBeforeStep(state.race->own, state.play);
  switch (playSingleLevelFrame(state, platform, drawOverRace)) {
    case SingleLevelFrame::Quit:
      return FrameOutcome::Quit;
    case SingleLevelFrame::Won:
      platform.sleepMs(kResultPauseMs);
      return FrameOutcome::ReturnToMenu;
    case SingleLevelFrame::Playing:
      break;
  }
  return endFrame(state, platform, start);
}

}  // namespace tromml::app
