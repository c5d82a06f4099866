// Makes what the web page's check compares a race in the page with: the recording of the
// page's game (which raced a challenge's link) replayed by the real game on the headless
// device, in the working directory (a copy of the runtime folder), racing the challenge of
// CODE as the desktop's --play races it (its run checked here, on the desktop). So the frames
// come at the page's own ticks, with the page's input, and the ghost and the race's clock are
// the desktop's. Of the frames presented, those the page's check looked at (counted from the
// game's first, as the page's probe counts them) are written as binary PPMs PREFIX-N.ppm, and
// for each a line "N TIME X Y" is printed: the time since the level's start and where the
// ghost stood then; last a line "presented COUNT". Exit code 0 when the recording is of a
// race of that challenge and replayed to its end.
//
//   web_race_frames CODE RECORDING PREFIX N...
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/race.h"
#include "app/run_check.h"
#include "game/share_code.h"
#include "platform/device/forwarding_device.h"
#include "platform/device/headless_device.h"
#include "platform/device/replay_device.h"
#include "platform/files.h"
#include "web/ppm_file.h"

namespace {

using tromml::testing::writePpm;

// The headless device, with every frame presented counted and those asked for written.
class FrameKeeper final : public tromml::platform::ForwardingDevice {
 public:
  FrameKeeper(tromml::platform::HeadlessDevice& headless, std::string prefix, std::vector<int> wanted)
      : ForwardingDevice(headless), headless_(headless), prefix_(std::move(prefix)), wanted_(std::move(wanted)) {
    headless_.keepPresentedFrames(true);
  }
  void watch(const tromml::GameState& state) { state_ = &state; }
  void present() override {
    ForwardingDevice::present();
    ++presented_;
    if (std::find(wanted_.begin(), wanted_.end(), presented_) == wanted_.end() || state_ == nullptr) return;
    const std::string path = prefix_ + "-" + std::to_string(presented_) + ".ppm";
    written_ =
        written_ && writePpm(path, headless_.screenWidth(), headless_.screenHeight(), headless_.presentedFrame());
    const std::int32_t time = tromml::ticksSince(state_->clock.frameTick, state_->play.levelStartTick);
    const tromml::app::GhostPlace& ghost = tromml::app::ghostAt(*state_->race->rival, time);
    std::cout << presented_ << ' ' << time << ' ' << ghost.x << ' ' << ghost.y << '\n';
  }
  int presented() const { return presented_; }
  bool written() const { return written_; }

 private:
  tromml::platform::HeadlessDevice& headless_;
  std::string prefix_;
  std::vector<int> wanted_;
  const tromml::GameState* state_ = nullptr;
  int presented_ = 0;
  bool written_ = true;
};

// Whether the recording's game raced the challenge: the same level and the same run.
bool racesTheChallenge(const tromml::platform::RecordedSession& session, const tromml::game::DecodedCode& challenge) {
  tromml::game::DecodedCode recorded;
  std::string reason;
  if (!tromml::game::decodeChallengeCode(session.sharedCode, recorded, reason) || !recorded.run) return false;
  return tromml::game::levelContentKey(recorded.level) == tromml::game::levelContentKey(challenge.level) &&
         tromml::game::encodeRunCode(*recorded.run) == tromml::game::encodeRunCode(*challenge.run);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: web_race_frames CODE RECORDING PREFIX N...\n";
    return 2;
  }
  tromml::game::DecodedCode challenge;
  std::string reason;
  if (!tromml::game::decodeChallengeCode(tromml::game::shareCodeIn(argv[1]), challenge, reason)) {
    std::cerr << "web_race_frames: " << reason << '\n';
    return 1;
  }
  std::optional<tromml::app::Race> race = tromml::app::raceOfCode(challenge, reason);
  if (!race) {
    std::cerr << "web_race_frames: the challenge's run is refused: " << reason << '\n';
    return 1;
  }
  auto bytes = tromml::platform::readWholeFile(argv[2], std::size_t{64} << 20);
  if (!bytes) {
    std::cerr << "web_race_frames: cannot read " << argv[2] << '\n';
    return 1;
  }
  std::vector<int> wanted;
  for (int i = 4; i < argc; ++i) wanted.push_back(std::atoi(argv[i]));
  tromml::platform::HeadlessDevice headless;
  FrameKeeper keeper(headless, argv[3], wanted);
  tromml::platform::ReplayDevice replay(keeper, std::move(*bytes));
  if (!replay.headerValid() || !racesTheChallenge(replay.session(), challenge)) {
    std::cerr << "web_race_frames: " << argv[2] << " is no recording of a race of the challenge\n";
    return 1;
  }
  tromml::platform::Platform platform(replay);
  tromml::GameState state;
  state.keepsRuns = false;
  state.sharedLevel = challenge.level;
  state.race = std::move(race);
  keeper.watch(state);
  tromml::app::GameDriver driver(state, platform);
  if (!driver.start()) return 1;
  while (driver.running() && !replay.finished()) driver.frame();
  std::cout << "presented " << keeper.presented() << '\n';
  return keeper.written() && replay.problem().empty() ? 0 : 1;
}
