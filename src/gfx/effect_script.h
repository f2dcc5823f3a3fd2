#pragma once
// "effect" NAME: a short screen effect (colour flashes, colour washes, negative flashes, window
// shaking) written under the label NAME in the definition script "effect", played step by step
// on the frame pacer. Each line of the label adds steps:
//   F,hold,Frgb,hold,Frgbl,hold,...  F alone shows the screen; Frgb fills the display with a
//                                    colour; Frgbl washes the colour over the screen at level l
//   N,hold,hold,hold,...             negative and normal screen by turns, from a negative
//   S,hold,x,y,x,y,...               the window moved by (x, y) from where it was, each for hold
// (rgb and l are colour digits; hold is in milliseconds).

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/effect_context.h"

namespace corvid {

struct EffectStep {
  enum Kind : int32_t { None = 0, MoveWindow = 1, ShowScreen = 2, Fill = 3, Wash = 4, Negative = 5 };
  int32_t kind = None;
  int32_t hold = 0;  // ms the step stays before the next one
  int32_t a = 0;     // MoveWindow: x offset; Fill, Wash: colour 0x00BBGGRR
  int32_t b = 0;     // MoveWindow: y offset; Wash: level 0..255
};

inline constexpr int kEffectSteps = 200;  // steps past the table's end are left out

// The step table, kept from one effect to the next: an "F" field of a length no kind has
// takes its hold time but keeps the kind its row had before.
struct EffectSteps {
  std::array<EffectStep, kEffectSteps> steps;
  int count = 0;
};

// Reads the steps of the label ":NAME" (lines upper-cased and compared whole) from the
// definition script. False, with the table's count at 0, when the label is missing.
bool readEffectSteps(const ScriptImage& script, std::string_view name, EffectSteps& table);

class EffectScript {
 public:
  explicit EffectScript(EffectContext context) : c_(context) {}

  // The command, with its argument NAME. Nothing runs while skipping with "EFX_CUT" on, or when
  // the script or the label is missing.
  void effect(std::string_view name);

  const EffectSteps& table() const { return table_; }

 private:
  void play();

  EffectContext c_;
  EffectSteps table_;
};

}  // namespace corvid
