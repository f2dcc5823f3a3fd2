#pragma once
// What the settings screen and the settings dialog ask of the rest of the engine: the player
// settings (held and stored), the sound, the display and clock, the menus, the text
// appearance, the scene and the screen mode. The engine implements it (core/settings_host.h).

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gfx/frame_pacer.h"
#include "gfx/surface.h"
#include "persist/player_settings.h"
#include "platform/dialog.h"

namespace corvid {

class SettingsHost : public PacerClock {
 public:
  // ---- Settings -------------------------------------------------------------------------
  virtual const PlayerSettings& settings() const = 0;
  // The engine value changes, the store does not (the in-game screen until it closes).
  virtual void holdSetting(IntSetting setting, int32_t stored) = 0;
  // Held and written to the store at once.
  virtual void writeSetting(IntSetting setting, int32_t stored) = 0;
  virtual void writeSetting(TextSetting setting, const std::string& sjis) = 0;
  // Several values with one rewrite of the file, in this order.
  virtual void writeSettings(std::span<const std::pair<IntSetting, int32_t>> stored) = 0;
  // A value as the store holds it, `fallback` when it holds none.
  virtual int32_t storedSetting(IntSetting setting, int32_t fallback) = 0;

  // ---- Sound ----------------------------------------------------------------------------
  virtual void playVoiceOrSound(const std::string& name) = 0;
  virtual void playSound(const std::string& name) = 0;
  virtual void restartMusic() = 0;
  virtual void applyVolumes() = 0;
  virtual int32_t master() const = 0;  // 1/100 dB
  virtual void setMaster(int32_t volume) = 0;

  // ---- Display, menus, text, scene, screen mode ----------------------------------------
  virtual void present(const Surface& display) = 0;
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;
  virtual void lockMenus(bool locked) = 0;
  // The window colour and opacity and the font taken anew: the window picture tinted, the
  // strip composed again, the glyph cache rebuilt.
  virtual void textAppearanceChanged() = 0;
  virtual void rebuildGlyphCache() = 0;
  // In play with no choice open: the layers rebuilt from the picture state and shown.
  virtual void restoreScene() = 0;
  virtual int screenMode() const = 0;
  // Leaves or enters a screen mode as the window does, without storing it.
  virtual void enterScreenMode(int mode) = 0;
  // Runs a modal dialog until it closes (or the window does).
  virtual void runDialog(DialogModel& dialog) = 0;
  // The family names of the installed fonts (UTF-8).
  virtual std::vector<std::string> installedFonts() = 0;
};

}  // namespace corvid
