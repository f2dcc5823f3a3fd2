#pragma once
// The engine's side of the effect commands: the platform's clock, message pump, display and
// window position, the player settings they read, the play mode and the menus, and the
// definition scripts.

#include "gfx/effect_context.h"

namespace corvid {

class Engine;

class EngineEffectsHost final : public EffectsHost {
 public:
  explicit EngineEffectsHost(Engine& engine) : engine_(engine) {}

  uint32_t millis() override;
  void sleep(uint32_t ms) override;
  bool pumpMessages() override;
  void present(const Surface& display) override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;
  void windowPosition(int& left, int& top) override;
  void moveWindow(int left, int top) override;
  bool effectCut() const override;
  bool memorySaveMode() const override;
  EffectPlayMode playMode() const override;
  void updateMenus() override;
  const ScriptImage* loadDefinitionScript(std::string_view name) override;

 private:
  Engine& engine_;
};

}  // namespace corvid
