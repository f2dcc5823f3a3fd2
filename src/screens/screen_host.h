#pragma once
// What the small screens of play (the timed message, the yes/no box, the quick buttons, the
// save/load list) ask of the engine: the clock and message pump their fades run on, showing the
// display, and the menus' lock.

#include "gfx/frame_pacer.h"
#include "gfx/surface.h"

namespace corvid {

class ScreenHost : public PacerClock {
 public:
  virtual void present(const Surface& display) = 0;
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;
  // The menus locked or unlocked, and brought up to date either way.
  virtual void lockMenus(bool locked) = 0;
};

}  // namespace corvid
