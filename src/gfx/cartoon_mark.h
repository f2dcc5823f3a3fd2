#pragma once
// "manpu" NAME[,MODE[,X,Y]]: a small cartoon mark (a side-by-side picture: image left, mask
// right) shown at (S32, S33) over the stage: statically (mode 0 and any other value), imprinted
// into the screen surface (1), or blinking on the 55 ms timer (2: four ticks on, four off).
// The next refresh of the text window or of the screen takes it away again.

#include <cstdint>
#include <string_view>

#include "gfx/effect_arguments.h"
#include "gfx/effect_context.h"

namespace corvid {

class CartoonMark {
 public:
  enum Mode : int32_t { Static = 0, Imprinted = 1, Blinking = 2 };

  explicit CartoonMark(EffectContext context) : c_(context) {}

  // The command, with its argument text. A picture that cannot be loaded keeps the one loaded
  // before (a mark never loaded is empty and draws nothing).
  void manpu(std::string_view arguments);
  // One 55 ms timer tick.
  void tick();
  // The display under the mark put back; the mark is no longer on screen.
  void remove();

  bool active() const { return active_; }
  int32_t mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void show(int x, int y);
  void showOnDisplay(const Surface& from, int x, int y);

  EffectContext c_;
  ArgumentTable args_;
  bool active_ = false;
  int32_t mode_ = Static;
  int width_ = 0, height_ = 0;  // half the picture's width, and its height
  Surface mark_;                // image in the left half, mask in the right
  Surface saved_;               // the stage under the mark when it was shown
  Surface marked_;              // saved_ with the mark drawn over it
  Surface clean_;               // a second copy of saved_
};

}  // namespace corvid
