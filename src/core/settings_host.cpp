/*
 * Adapts the settings screen and dialog to the engine. Setting reads and writes go to the engine's
 * player settings, sound calls go to the sound engine, display and timing go to the platform, and
 * scene and screen-mode changes go to the engine itself. Each method forwards one call, except
 * two: restoreScene, which checks the play state first, and pumpMessages, which reports whether
 * the window survived the pump.
 */
#include "core/settings_host.h"

#include "core/engine.h"
#include "platform/font_lookup.h"

namespace corvid {

const PlayerSettings& EngineSettingsHost::settings() const { return engine_.settings(); }

void EngineSettingsHost::holdSetting(IntSetting setting, int32_t stored) {
  engine_.holdPlayerSetting(setting, stored);
}

void EngineSettingsHost::writeSetting(IntSetting setting, int32_t stored) {
  engine_.writePlayerSetting(setting, stored);
}

void EngineSettingsHost::writeSetting(TextSetting setting, const std::string& sjis) {
  engine_.writePlayerSetting(setting, sjis);
}

// Hands the whole batch to the engine in one call, rather than one writeSetting per pair.
void EngineSettingsHost::writeSettings(std::span<const std::pair<IntSetting, int32_t>> stored) {
  engine_.writePlayerSettings(stored);
}

int32_t EngineSettingsHost::storedSetting(IntSetting setting, int32_t fallback) {
  return engine_.storedPlayerSetting(setting, fallback);
}

void EngineSettingsHost::playVoiceOrSound(const std::string& name) { engine_.sound().playVoiceOrSound(name); }
// Always plays as SoundKind::Voice, whatever the name.
void EngineSettingsHost::playSound(const std::string& name) { engine_.sound().playSound(name, SoundKind::Voice); }
void EngineSettingsHost::restartMusic() { engine_.sound().restartMusic(); }
void EngineSettingsHost::applyVolumes() { engine_.sound().applyVolumes(); }
int32_t EngineSettingsHost::master() const { return engine_.sound().master(); }
void EngineSettingsHost::setMaster(int32_t volume) { engine_.sound().setMaster(volume); }

void EngineSettingsHost::present(const Surface& display) { engine_.platform().present(display); }
void EngineSettingsHost::presentRect(const Surface& display, int x, int y, int w, int h) {
  engine_.platform().presentRect(display, x, y, w, h);
}
void EngineSettingsHost::lockMenus(bool locked) { engine_.input().lockMenus(locked); }
void EngineSettingsHost::textAppearanceChanged() { engine_.textSettingsChanged(); }
void EngineSettingsHost::rebuildGlyphCache() { engine_.applyTextFont(); }

void EngineSettingsHost::restoreScene() {
  // The scene is repainted only during ordinary play with no choice open; in any other mode, or
  // while a choice is up, the call does nothing.
  if (engine_.playMode() != PlayMode::Play || engine_.wait().choiceActive != 0) return;
  engine_.scene().restoreLayers();
  engine_.scene().showScene(0);
}

int EngineSettingsHost::screenMode() const { return engine_.screenMode(); }
void EngineSettingsHost::enterScreenMode(int mode) { engine_.enterScreenMode(mode); }
void EngineSettingsHost::runDialog(DialogModel& dialog) { engine_.runModalDialog(dialog); }
std::vector<std::string> EngineSettingsHost::installedFonts() { return installedFontFamilies(); }

uint32_t EngineSettingsHost::millis() { return engine_.platform().millis(); }
void EngineSettingsHost::sleep(uint32_t ms) { engine_.platform().sleep(ms); }
// Pumps first, then reports whether the window is still open, so a caller's loop can stop once the
// player has closed it.
bool EngineSettingsHost::pumpMessages() {
  engine_.pumpMessages();
  return engine_.platform().windowOpen();
}

}  // namespace corvid
