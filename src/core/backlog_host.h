#pragma once
// The engine's side of the backlog screen and the page history view: sounds, the menus' lock,
// the quick buttons, the play mode, the text output's face and the display.

#include "screens/backlog_screen.h"
#include "screens/page_history_view.h"

namespace corvid {

class Engine;

class EngineBacklogHost final : public BacklogHost, public PageHistoryHost {
 public:
  explicit EngineBacklogHost(Engine& engine) : engine_(engine) {}

  void playVoiceOrSound(std::string_view name) override;
  void lockMenus(bool locked) override;
  void redrawQuickButtons() override;
  // "ＭＳ Ｐゴシック" until ruby is printed; the text font's face from then on.
  std::string systemTextFace() const override;
  void setHistoryMode(bool on) override;
  void present(const Surface& display) override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;

 private:
  Engine& engine_;
};

}  // namespace corvid
