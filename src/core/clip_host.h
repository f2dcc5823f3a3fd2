#pragma once
// The engine's side of the clip player: the platform's clock, message pump and display, the
// engine flags and menus of a blocking clip, the animation sound slots, and stderr for clips
// that cannot be played.

#include "gfx/clip_player.h"

namespace corvid {

class Engine;

class EngineClipHost final : public ClipHost {
 public:
  explicit EngineClipHost(Engine& engine) : engine_(engine) {}

  uint32_t millis() override;
  void sleep(uint32_t ms) override;
  bool pumpMessages() override;
  void presentRect(const Surface& display, int x, int y, int w, int h) override;

  void beginClip() override;
  void endClip() override;
  int32_t effectRequest() const override;

  void playClipSound(std::vector<uint8_t> bytes, bool streamed) override;
  void stopClipSound(bool streamed) override;
  void clipProblem(const std::string& text) override;

 private:
  void enableClipMenus(bool enabled);

  Engine& engine_;
};

}  // namespace corvid
