/*
 * Lets the extras' screens reach the engine. Each method forwards to the engine's play mode,
 * menus, platform, text window or flags, and holds nothing but the engine reference.
 */
#include "core/extras_host.h"

#include "core/engine.h"

namespace corvid {

PlayMode EngineExtrasHost::playMode() const { return engine_.playMode(); }

void EngineExtrasHost::setPlayMode(PlayMode mode) { engine_.setPlayMode(mode); }

void EngineExtrasHost::enableSaveAndLoadEntries(bool enabled) {
  Menus& menus = engine_.input().menus();
  // The four entries change together, and pushMenus is then called once for all of them.
  for (const char* id : {"N5", "N8", "N9", "N10"}) menus.setEnabled(id, enabled);
  engine_.input().pushMenus();
}

void EngineExtrasHost::showReplayEntries(bool endReplay, bool nextScene) {
  Menus& menus = engine_.input().menus();
  // The end-replay entry exists in both the bar and fsbar menus, while the next-scene entry exists
  // only in bar.
  menus.setVisible("bar:終了/回想終了", endReplay);
  menus.setVisible("fsbar:終了/回想終了", endReplay);
  menus.setVisible("bar:終了/次シーンへ", nextScene);
  engine_.input().pushMenus();
}

void EngineExtrasHost::updateMenus() { engine_.input().updateMenus(); }

void EngineExtrasHost::present(const Surface& display) { engine_.platform().present(display); }

void EngineExtrasHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}

void EngineExtrasHost::retintWindow() { engine_.textSettingsChanged(); }

void EngineExtrasHost::forgetWindowShown() { engine_.textWindow().declareWindowShown(false); }

void EngineExtrasHost::endReplayPlay() {
  // Text mode is reset only when S[160] was set. Afterwards S[160], the skip level and the sleep
  // countdown are all zero.
  if (engine_.vars().S[160] != 0) engine_.textWindow().setTextMode(0);
  engine_.vars().S[160] = 0;
  engine_.flags().skipLevel = 0;
  engine_.flags().sleepCountdown = 0;
}

bool EngineExtrasHost::effectRunning() const {
  // flags() is reached through a non-const Engine, hence the cast; only a read follows.
  return const_cast<Engine&>(engine_).flags().effectRunning;
}

void EngineExtrasHost::pictureProblem(const std::string& what) {
  engine_.tracePictureProblem(what);
}

uint32_t EngineExtrasHost::millis() { return engine_.platform().millis(); }

void EngineExtrasHost::sleep(uint32_t ms) { engine_.platform().sleep(ms); }

bool EngineExtrasHost::pumpMessages() {
  engine_.pumpMessages();
  // Returns false once the platform's window has closed, after the pending messages have been
  // handled.
  return engine_.platform().windowOpen();
}

}  // namespace corvid
