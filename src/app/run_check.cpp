#include "app/run_check.h"

#include <algorithm>
#include <string>

#include "app/game_driver.h"
#include "app/single_level.h"
#include "game/game_step.h"
#include "game/level_data.h"
#include "game/level_format.h"
#include "game/objects_by_screen.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::app {

namespace {

using game::Direction;

// Far from the clock's wrap: a run's half hour never reaches it.
constexpr std::uint32_t kCheckStartTick = 1000;

int keyOf(Direction direction) {
  switch (direction) {
    case Direction::Right:
      return platform::key::D;
    case Direction::Left:
      return platform::key::A;
    case Direction::Up:
      return platform::key::W;
    default:
      return platform::key::S;
  }
}

std::string stepName(std::size_t index) { return "step " + std::to_string(index + 1); }

// The level played headless: the game's step over the level with the game's pictures, each
// frame at the tick asked for with the one key asked for held.
class CheckPlay {
 public:
  explicit CheckPlay(const game::SharedLevel& level) : device_(kCheckStartTick), platform_(device_) {
    platform_.initBaseServices();
    ready_ = platform_.initSprites() && platform_.initKeyboard() && platform_.initSound() &&
             resources::loadResourceList(registry_, platform_, kResourceListPath) == 1;
    game::fillLevelData(level, data_);
    resetSingleLevel(play_, data_, platform_.tickCount());
    track_.push_back(GhostPlace{0, 0, static_cast<std::int32_t>(game::kStartX),
                                static_cast<std::int32_t>(game::kStartY), Direction::Idle});
  }
  CheckPlay(const CheckPlay&) = delete;
  CheckPlay& operator=(const CheckPlay&) = delete;
  ~CheckPlay() { platform_.shutdownPlatform(); }

  bool ready() const { return ready_; }
  const game::PlayState& play() const { return play_; }
  const game::LevelHeader& level() const { return data_.level; }
  std::size_t frames() const { return frames_; }
  // More frames or more objects met in them than a check may play.
  bool overWork() const { return frames_ >= kMaxCheckFrames || objectsMet_ >= kMaxCheckObjects; }
  // Ms since the level's start, now.
  std::int64_t now() { return ticksSince(platform_.tickCount(), play_.levelStartTick); }
  bool pagingDue() const { return play_.player.x > 992.0f || play_.player.x < 32.0f; }
  std::vector<GhostPlace> takeTrack() { return std::move(track_); }

  // One frame at `time` ms since the level's start (not before now), `held` steering.
  game::StepReport frame(std::int64_t time, Direction held) {
    device_.advance(static_cast<std::uint32_t>(time - now()));
    clock_.frameTick = platform_.tickCount();
    clock_.nextDue.reset();
    device_.releaseAllKeys();
    device_.setKey(keyOf(held), true);
    platform_.examineKeyboard();
    platform_.clearScreen(platform::kBlack);
    const game::StepReport report = game::gameStep(play_, data_, registry_, clock_, platform_);
    ++frames_;
    objectsMet_ += game::objectsOnScreen(data_.objectsByScreen, data_.levelObjects, play_.screenIndex).size();
    const GhostPlace place = placeNow();
    if (!samePlace(place, track_.back())) track_.push_back(place);
    return report;
  }

 private:
  GhostPlace placeNow() {
    return GhostPlace{ticksSince(clock_.frameTick, play_.levelStartTick), play_.screenIndex,
                      static_cast<std::int32_t>(play_.player.x), static_cast<std::int32_t>(play_.player.y),
                      play_.player.direction};
  }
  static bool samePlace(const GhostPlace& a, const GhostPlace& b) {
    return a.screen == b.screen && a.x == b.x && a.y == b.y && a.direction == b.direction;
  }

  platform::HeadlessDevice device_;
  platform::Platform platform_;
  resources::Registry registry_;
  game::LevelData data_;
  game::PlayState play_;
  FrameClock clock_;
  std::vector<GhostPlace> track_;
  std::size_t frames_ = 0;
  std::uint64_t objectsMet_ = 0;  // the objects of the screens the frames showed, added up
  bool ready_ = false;
};

// Turns Tromml to the step's direction in a frame before the step, as a player would: at
// once while it walks (no step is due), and while it stands as late as the step's timer
// allows, after the start pause. "" when it turned.
std::string turnFor(CheckPlay& check, const game::RunStep& step, std::size_t index) {
  const game::PlayState& play = check.play();
  if (game::isStepDirection(play.player.direction) && play.player.direction == step.direction) return "";
  const bool walking = game::isStepDirection(play.player.direction);
  std::int64_t when = check.now();
  if (!walking)
    when = std::max({when, std::int64_t{step.time} - play.moveIntervalMs, std::int64_t{play.startPauseMs} + 1});
  if (when >= step.time) return stepName(index) + " comes sooner than the game can take it";
  const std::int32_t lastStep = play.lastMoveTick;
  check.frame(when, step.direction);
  if (walking && play.lastMoveTick != lastStep) return "the game takes a step the run lacks before " + stepName(index);
  if (play.player.direction != step.direction) return stepName(index) + " comes while Tromml cannot be steered";
  return "";
}

// The step's frame and the frames that follow it at once (a page to the next screen, a
// second coin on the same cell), as the game runs them. "" when the game took the step.
std::string takeStep(CheckPlay& check, const game::RunStep& step, std::size_t index, game::StepReport& report) {
  const game::PlayState& play = check.play();
  if (check.now() > step.time) return stepName(index) + " comes sooner than the game can take it";
  const std::int32_t lastStep = play.lastMoveTick;
  report = check.frame(step.time, step.direction);
  if (play.lastMoveTick == lastStep) return stepName(index) + " comes sooner than the step interval allows";
  while ((report.coinsTaken > 0 || check.pagingDue()) && !report.levelWon && !report.gameOver && !check.overWork()) {
    report = check.frame(check.now(), step.direction);
  }
  if (check.overWork()) return "the run asks for more work than a check does (frames, or objects in them)";
  if (report.gameOver) return "the run loses its last life at " + stepName(index);
  return "";
}

std::string coinsText(const CheckPlay& check) {
  return std::to_string(check.play().player.coins) + " of " + std::to_string(check.level().totalCoins) + " coins";
}

// Plays the steps; "" when the last one wins the level.
std::string playSteps(CheckPlay& check, const game::Run& run) {
  for (std::size_t i = 0; i < run.steps.size(); ++i) {
    game::StepReport report;
    std::string problem = turnFor(check, run.steps[i], i);
    if (problem.empty()) problem = takeStep(check, run.steps[i], i, report);
    if (!problem.empty()) return problem;
    if (report.levelWon && i + 1 < run.steps.size()) {
      return "the run goes on after the win (" + stepName(i) + " of " + std::to_string(run.steps.size()) +
             " wins the level)";
    }
    if (report.levelWon) return "";
  }
  return "the run ends before the win (" + coinsText(check) + " taken)";
}

}  // namespace

std::optional<CheckedRun> checkRun(const game::SharedLevel& level, const game::Run& run, std::string& reason) {
  reason = game::runProblem(run);
  if (reason.empty() && run.steps.empty()) reason = "the run has no step";
  if (!reason.empty()) return std::nullopt;
  CheckPlay check(level);
  if (!check.ready()) {
    reason = "the game's pictures cannot be read to check the run";
    return std::nullopt;
  }
  if (check.level().totalCoins <= 0) {
    reason = "the level has no coin to race for";
    return std::nullopt;
  }
  reason = playSteps(check, run);
  if (!reason.empty()) {
    reason = "the run does not win this level: " + reason;
    return std::nullopt;
  }
  return CheckedRun{run, check.takeTrack(), game::runTime(run)};
}

const GhostPlace& ghostAt(const CheckedRun& checked, std::int32_t time) {
  const auto after = std::upper_bound(checked.track.begin(), checked.track.end(), time,
                                      [](std::int32_t t, const GhostPlace& place) { return t < place.time; });
  return after == checked.track.begin() ? checked.track.front() : *(after - 1);
}

}  // namespace tromml::app
