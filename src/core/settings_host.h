/*
 * Declares the engine-backed SettingsHost, which lets the settings screen and dialog reach player
 * settings, sound, display, fonts and timing through one interface instead of through Engine.
 */
#pragma once
// The engine's side of the settings screen and dialog.

#include "screens/settings_host.h"

namespace corvid {

class Engine;

// Each override forwards to the Engine this host was built with.
class EngineSettingsHost final : public SettingsHost {
 public:
  explicit EngineSettingsHost(Engine& engine) : engine_(engine) {}

  const PlayerSettings& settings() const override;
  void holdSetting(IntSetting setting, int32_t stored) override;
  void writeSetting(IntSetting setting, int32_t stored) override;
  void writeSetting(TextSetting setting, const std::string& sjis) override;
  void writeSettings(std::span<const std::pair<IntSetting, int32_t>> stored) override;
  int32_t storedSetting(IntSetting setting, int32_t fallback) override;

  void playVoiceOrSound(const std::string& name) override;
  void playSound(const std::string& name) override;
  void restartMusic() override;
  void applyVolumes() override;
  int32_t master() const override;
  void setMaster(int32_t volume) override;

  void present(const Surface& display) override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;
  void lockMenus(bool locked) override;
  void textAppearanceChanged() override;
  void rebuildGlyphCache() override;
  void restoreScene() override;
  int screenMode() const override;
  void enterScreenMode(int mode) override;
  void runDialog(DialogModel& dialog) override;
  std::vector<std::string> installedFonts() override;

  uint32_t millis() override;
  void sleep(uint32_t ms) override;
  // Returns false once the window has closed.
  bool pumpMessages() override;

 private:
  // Held by reference, so the Engine must outlive this host; the host owns nothing itself.
  Engine& engine_;
};

}  // namespace corvid
