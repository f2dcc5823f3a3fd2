#include "core/clip_host.h"

#include <cstdio>

#include "core/engine.h"

namespace corvid {

uint32_t EngineClipHost::millis() { return engine_.platform().millis(); }

void EngineClipHost::sleep(uint32_t ms) { engine_.platform().sleep(ms); }

bool EngineClipHost::pumpMessages() {
  engine_.pumpMessages();
  return engine_.platform().windowOpen();
}

void EngineClipHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}

void EngineClipHost::enableClipMenus(bool enabled) {
  Menus& menus = engine_.input().menus();
  for (const char* id : {"bar:終了", "bar:セーブ", "bar:制御", "bar:設定"}) menus.setEnabled(id, enabled);
}

void EngineClipHost::beginClip() {
  enableClipMenus(false);
  engine_.input().lockMenus(true);
  EngineFlags& f = engine_.flags();
  f.busyCount = 1;
  f.effectRunning = true;
  f.effectRequest = 0;
}

// The four menus are enabled again before the menus are brought up to date, so that S0 and S28
// still decide whether "セーブ" may be picked: a clip does not open saving to a scene that
// forbids it.
void EngineClipHost::endClip() {
  EngineFlags& f = engine_.flags();
  f.effectRunning = false;
  f.busyCount = 0;
  engine_.input().menus().setLocked(false);
  enableClipMenus(true);
  engine_.input().updateMenus();
}

int32_t EngineClipHost::effectRequest() const { return engine_.flags().effectRequest; }

void EngineClipHost::playClipSound(std::vector<uint8_t> bytes, bool streamed) {
  if (streamed) engine_.sound().openAnimStream(std::move(bytes));
  else engine_.sound().playAnimSound(bytes);
}

void EngineClipHost::stopClipSound(bool streamed) {
  if (streamed) engine_.sound().stopAnimStream();
  else engine_.sound().stopAnimSound();
}

void EngineClipHost::clipProblem(const std::string& text) {
  std::fprintf(stderr, "corvid: %s\n", text.c_str());
}

}  // namespace corvid
