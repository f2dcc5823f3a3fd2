#pragma once
// "efxanim" NAME[,PERIOD[,N0,N1,...]]: the numbered pictures NAME_000, NAME_001, ... (image in
// the left 800 columns, mask in the right 800) drawn one after another over the screen, PERIOD
// ms each (50 when not given), in the order N0, N1, ... (0 to 99 when not given); a missing
// picture ends it. The screen is shown again afterwards.
//
// The engine is busy meanwhile, as during a transition: no script step, menu or key acts, and
// a close request waits for the end of the animation.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/effect_context.h"

namespace corvid {

class EffectAnimation {
 public:
  inline static constexpr int kMaxFrames = 100;
  inline static constexpr int32_t kDefaultPeriodMs = 50;

  explicit EffectAnimation(EffectContext context) : c_(context) {}

  // The command, with its argument text.
  void efxanim(std::string_view arguments);

 private:
  void play(std::string_view name, int32_t period);
  void drawFrame();

  EffectContext c_;
  std::array<int32_t, kMaxFrames> sequence_{};
  int length_ = 0;
  std::string pictureName_;
};

}  // namespace corvid
