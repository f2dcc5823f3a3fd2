#pragma once
// "sprmv": the shown sprites slide from their places to new ones in 30 ms steps, one to four
// groups NAME,X,Y,FRAMES, each on the layout variables of its place (S80-S99); a click jumps
// every group to its target and sets S19. "sprmv INIT" resets the layout.
//
// More than four groups (the layouts hold four) is taken as malformed, like a field count that
// is not a multiple of 4: the command does nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/effect_arguments.h"
#include "gfx/effect_context.h"

namespace corvid {

class SpriteMove {
 public:
  inline static constexpr int kGroups = 4;
  inline static constexpr int32_t kStepMs = 30;

  explicit SpriteMove(EffectContext context) : c_(context) {}

  // The command, with its argument text.
  void sprmv(std::string_view arguments);

 private:
  struct Group {
    int32_t startX = 0, startY = 0, targetX = 0, targetY = 0, frames = 0;
  };
  // Every group placed for step t; the number of groups still on their way.
  int place(int64_t t);
  void move();

  EffectContext c_;
  ArgumentTable args_;
  std::array<Group, kGroups> groups_;
  int count_ = 0;
  int base_ = 0;       // the layout's first variable
  std::string names_;  // the groups' sprites as one sprite line
};

}  // namespace corvid
