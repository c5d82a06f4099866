#include "app/game_driver.h"

#include <iostream>

#include "app/frame.h"
#include "app/main_menu.h"
#include "app/modes.h"
#include "editor/editor_recovery.h"
#include "editor/level_lock.h"
#include "gui/style_sheet.h"
#include "gui/widgets.h"
#include "platform/quit_signals.h"
#include "resources/registry.h"

namespace tromml::app {

namespace {

constexpr const char* kWindowTitle = "Tromml " TROMML_VERSION;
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
  // Without a screen there is no game to see: a screen that cannot be opened ends start-up
  // like a service that cannot be started.
  if (!platform.openScreen(platform::kScreenWidth, platform::kScreenHeight, 32, kWindowTitle)) {
    reportFailedService("screen", platform);
    shutdown(platform);
    return false;
  }

  resources::loadResourceList(state.registry, platform, kResourceListPath);
  gui::loadStyleSheet(state.toolkit, platform, kStyleSheet);
  gui::createWidget(state.toolkit, platform, "tframe", "frame", 1, 1, 1024, 40, "", "");
  gui::createWidget(state.toolkit, platform, kTitleCloseId, "button", 1000, 10, 20, 20, "X", "");
  platform.setFrameRate(30);
  return true;
}

void shutdown(platform::Platform& platform) { platform.shutdownPlatform(); }

bool GameDriver::start(bool edit) {
  if (!startUp(state_, platform_)) return false;
  (edit ? editorMode() : mainMenuMode()).enter(state_, platform_);
  // A shared level starts at once, as the menu's new game starts it.
  if (!edit && state_.sharedLevel) startGame(state_, platform_);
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
      mainMenuMode().enter(state_, platform_);
      break;
    case FrameOutcome::Quit:
      editor::releaseLevelLock(state_.editor);
      shutdown(platform_);
      running_ = false;
      break;
  }
  return outcome;
}

void GameDriver::quit() {
  if (!running_) return;
  // Told to quit (a signal): the editor keeps its unsaved edits in a recovery file.
  editor::keepEditsOnQuit(state_.editor);
  editor::releaseLevelLock(state_.editor);
  resources::releaseResources(state_.registry, platform_);
  shutdown(platform_);
  running_ = false;
}

int runGame(GameState& state, platform::Platform& platform, bool edit) {
  GameDriver driver(state, platform);
  if (!driver.start(edit)) return kExitServiceFailed;
  while (driver.frame() != FrameOutcome::Quit) {
    if (platform::quitSignalled()) driver.quit();
  }
  return kExitOk;
}

}  // namespace tromml::app
