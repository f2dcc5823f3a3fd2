#pragma once
// The engine's side of the extras' screens (gallery viewer, recollection screen): the play
// mode, the menus, the display and clock, the text window's flags.

#include "screens/extras_host.h"

namespace corvid {

class Engine;

class EngineExtrasHost final : public ExtrasHost {
 public:
  explicit EngineExtrasHost(Engine& engine) : engine_(engine) {}

  PlayMode playMode() const override;
  void setPlayMode(PlayMode mode) override;
  void enableSaveAndLoadEntries(bool enabled) override;
  void showReplayEntries(bool endReplay, bool nextScene) override;
  void updateMenus() override;
  void present(const Surface& display) override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;
  void retintWindow() override;
  void forgetWindowShown() override;
  void endReplayPlay() override;
  bool effectRunning() const override;
  void pictureProblem(const std::string& what) override;
  uint32_t millis() override;
  void sleep(uint32_t ms) override;
  bool pumpMessages() override;

 private:
  Engine& engine_;
};

}  // namespace corvid
