/*
 * Hands the effect commands the engine's platform clock, message pump, display and window
 * position, the player settings they read, the play mode, the menus and the interpreter's
 * auxiliary script slot.
 */
#include "core/effects_host.h"

#include "core/engine.h"

namespace corvid {

uint32_t EngineEffectsHost::millis() { return engine_.platform().millis(); }

void EngineEffectsHost::sleep(uint32_t ms) { engine_.platform().sleep(ms); }

// True while the window is still open after the engine has pumped its messages, so an effect's
// loop can stop once the window closes.
bool EngineEffectsHost::pumpMessages() {
  engine_.pumpMessages();
  return engine_.platform().windowOpen();
}

void EngineEffectsHost::present(const Surface& display) { engine_.platform().present(display); }

void EngineEffectsHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}

void EngineEffectsHost::windowPosition(int& left, int& top) {
  const WindowPosition p = engine_.platform().windowPosition();
  left = p.left;
  top = p.top;
}

void EngineEffectsHost::moveWindow(int left, int top) {
  engine_.platform().setWindowPosition(left, top);
}

bool EngineEffectsHost::effectCut() const { return engine_.settings().efxCut != 0; }

bool EngineEffectsHost::memorySaveMode() const { return engine_.settings().memorySaveMode; }

// Only Play and WindowHidden have their own effect modes; every other engine mode reads as Other.
EffectPlayMode EngineEffectsHost::playMode() const {
  switch (engine_.playMode()) {
    case PlayMode::Play: return EffectPlayMode::Play;
    case PlayMode::WindowHidden: return EffectPlayMode::WindowHidden;
    default: return EffectPlayMode::Other;
  }
}

void EngineEffectsHost::updateMenus() { engine_.input().updateMenus(); }

// Null when the script cannot be loaded; otherwise the address of the interpreter's own aux image,
// not a copy of it.
const ScriptImage* EngineEffectsHost::loadDefinitionScript(std::string_view name) {
  Interpreter& interpreter = engine_.interpreter();
  if (!interpreter.loadScript(name, ScriptTarget::Aux)) return nullptr;
  return &interpreter.images().aux;
}

}  // namespace corvid
