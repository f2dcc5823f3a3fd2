#pragma once
// What a game controller's buttons and left stick do: the one table of the pad, turned into the
// input events a mouse and keyboard give, so the engine (and a recording of the session) sees
// nothing new. Free of SDL so that it can be tested on its own: the button and axis numbers
// are those of SDL's game controllers (sdl_platform.cpp checks that they agree).
//
//   A              left button at the pointer (page on, choose), held while held
//   B              right button at the pointer (the player's right-click action)
//   d-pad          the arrow keys (choice bars, the quick buttons, the page history)
//   left stick     moves the pointer a step a push, repeating while held (every screen)
//   left shoulder  Control held while held (skip)
//   right shoulder Space (auto-advance on and off)
//   Start          Tab (the right-click action without a click: the popup menu by default)
//   Back           BackSpace (the backlog)

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace corvid {

enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

struct PadPoint {
  int x = 0, y = 0;  // in the 800×600 picture
  bool operator==(const PadPoint&) const = default;
};

class GamepadMap {
 public:
  // The stick counts as pushed beyond kPushed and as back only below kReleased, so that a
  // stick resting near the edge does not flicker into extra steps.
  inline static constexpr int kPushed = 16000;
  inline static constexpr int kReleased = 8000;
  inline static constexpr int kStep = 24;            // picture pixels a step
  inline static constexpr uint32_t kRepeatDelayMs = 400;  // held that long, it repeats
  inline static constexpr uint32_t kRepeatMs = 80;

  // A button (SDL's number) pressed or released with the pointer at `pointer`.
  std::vector<InputEvent> button(int button, bool down, PadPoint pointer);
  // An axis (SDL's number) moved to `value` (-32768..32767) at `nowMs`.
  std::vector<InputEvent> axis(int axis, int value, uint32_t nowMs, PadPoint pointer);
  // The stick's repeat, asked for as time passes.
  std::vector<InputEvent> repeat(uint32_t nowMs, PadPoint pointer);
  // The controller went away: whatever it held is let go.
  std::vector<InputEvent> releaseAll(PadPoint pointer);

 private:
  static std::vector<InputEvent> step(PadPoint pointer, int dx, int dy);

  uint32_t held_ = 0;  // bit per PadButton held down with an event of its own on release
  int dirX_ = 0, dirY_ = 0;  // the stick: -1, 0 or 1 an axis
  uint32_t nextRepeatMs_ = 0;
};

}  // namespace corvid
