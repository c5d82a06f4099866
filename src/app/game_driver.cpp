#include "app/game_driver.h"

#include <iostream>

#include "app/frame.h"
#include "app/main_menu.h"
#include "game/level_file.h"
#include "game/level_format.h"
#include "game/level_list.h"
#include "gui/style_sheet.h"
#include "gui/widgets.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr const char* kWindowTitle = "Tromml 1.0";
constexpr const char* kResourceList = "./data/ressources.txt";
constexpr const char* kStyleSheet = "gui.style";

void reportFailedService(const char* name, const platform::Platform& platform) {
  std::cerr << "tromml: cannot start the " << name << " service: " << platform.lastError() << '\n';
}

// Starts the four platform services in their order; the first that fails ends start-up.
bool startServices(platform::Platform& platform) {
  struct Service {
    const char* name;
    bool (platform::Platform::*start)();
  };
  static constexpr Service kServices[] = {
      {"sprite", &platform::Platform::initSprites},
      {"keyboard", &platform::Platform::initKeyboard},
      {"mouse", &platform::Platform::initMouse},
      {"sound", &platform::Platform::initSound},
  };
  for (const Service& service : kServices) {
    if (!(platform.*service.start)()) {
      reportFailedService(service.name, platform);
      return false;
    }
  }
  return true;
}

}  // namespace

bool startUp(GameState& state, platform::Platform& platform) {
  platform.initBaseServices();
  if (!startServices(platform)) {
    shutdown(platform);
    return false;
  }
  game::PlayState& play = state.play;
  play.startPauseMs = 0;
  // Without a screen there is no game to see: a screen that cannot be opened ends start-up
  // like a service that cannot be started.
  if (!platform.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, kWindowTitle)) {
    reportFailedService("screen", platform);
    shutdown(platform);
    return false;
  }

  play.screenState = game::kMainScreen;
  play.levelsStarted = 0;
  play.screenIndex = 0;
  play.playerDead = 0;
  play.moveIntervalMs = 150;
  play.lives = 3;
  play.player.x = game::kStartX;
  play.player.y = game::kStartY;
  play.player.direction = game::Direction::Idle;

  resources::loadResourceList(state.registry, platform, kResourceList);
  gui::loadStyleSheet(state.toolkit, platform, kStyleSheet);
  gui::createWidget(state.toolkit, platform, "tframe", "frame", 1, 1, 1024, 40, "", "");
  gui::createWidget(state.toolkit, platform, "app_close1", "button", 1000, 10, 20, 20, "X", "");
  platform.setFrameRate(30);
  return true;
}

void enterMainMenu(game::PlayState& play, gui::Toolkit& toolkit, platform::Platform& platform) {
  game::loadLevelList(play.levels, platform);
  createMainMenu(toolkit, platform);
  play.lives = 3;
}

void returnToMainMenu(game::PlayState& play, game::LevelData& levelData) {
  play.player.coins = 0;
  play.levels.reset();
  play.screenState = game::kMainScreen;
  play.levelsStarted = 0;
  play.playerDead = 0;
  play.player.x = game::kStartX;
  play.player.y = game::kStartY;
  game::clearLevel(levelData);
}

void shutdown(platform::Platform& platform) { platform.shutdownPlatform(); }

bool GameDriver::start() {
  if (!startUp(state_, platform_)) return false;
  enterMainMenu(state_.play, state_.toolkit, platform_);
  running_ = true;
  return true;
}

FrameOutcome GameDriver::frame() {
  if (!running_) return FrameOutcome::Quit;
  const FrameOutcome outcome = runFrame(state_, platform_);
  switch (outcome) {
    case FrameOutcome::Continue:
      break;
    case FrameOutcome::ReturnToMenu:
      returnToMainMenu(state_.play, state_.levelData);
      enterMainMenu(state_.play, state_.toolkit, platform_);
      break;
    case FrameOutcome::Quit:
      shutdown(platform_);
      running_ = false;
      break;
  }
  return outcome;
}

int runGame(GameState& state, platform::Platform& platform) {
  GameDriver driver(state, platform);
  if (!driver.start()) return kExitServiceFailed;
  while (driver.frame() != FrameOutcome::Quit) {
  }
  return kExitOk;
}

}  // namespace tromml::app
