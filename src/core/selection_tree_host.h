#pragma once
// The engine's side of the selection tree: the display, the busy guard, the blink's wait, the
// cross-fade with what was asked during it, the call of a target and the trace.

#include "screens/selection_tree.h"

namespace corvid {

class Engine;

class EngineSelectionTreeHost final : public SelectionTreeHost {
 public:
  explicit EngineSelectionTreeHost(Engine& engine) : engine_(engine) {}

  void present(const Surface& display) override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;
  void raiseBusy() override;
  void lowerBusy() override;
  void clearBusy() override;
  void sleep(uint32_t ms) override;
  void crossFade(int step, int period) override;
  bool callScript(std::string_view script, std::string_view label) override;
  void problem(std::string_view what, std::string_view text) override;

 private:
  Engine& engine_;
};

}  // namespace corvid
