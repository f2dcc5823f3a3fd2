#pragma once
// A blocking loop's view of the engine: the frame pacer's clock and message pump, and the
// display shown (a rectangle of it) after a frame is drawn.

#include "gfx/frame_pacer.h"
#include "gfx/surface.h"

namespace corvid {

class PacedDisplay : public PacerClock {
 public:
  // Shows a rectangle of the display picture (clipped to it); the caller keeps the surface.
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;
};

}  // namespace corvid
