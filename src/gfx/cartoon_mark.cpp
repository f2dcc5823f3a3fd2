/*
 * Shows a small cartoon mark over the stage at the place held in system variables 32 and 33. manpu
 * loads the picture, sizes three buffers to the mark's size, saves the stage under the place, and
 * builds a marked copy and a clean copy before showing the marked one. tick then redraws on the
 * display according to the mode. remove puts the saved stage back. Each tick and remove read the
 * place from the variables again, so if the script changes them, the drawing follows.
 */
#include "gfx/cartoon_mark.h"

#include <algorithm>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int32_t kMarkX = 32, kMarkY = 33;  // the system variables holding the mark's place

// A buffer is rebuilt only when its size changes; one of the same size is reused as it stands.
void sizeTo(Surface& s, int w, int h) {
  if (s.width != w || s.height != h) s = Surface(w, h);
}

}  // namespace

void CartoonMark::manpu(std::string_view arguments) {
  splitArguments(arguments, args_);
  if (args_.count == 0) return;
  c_.pictures.loadPicture(args_.fields[0].text, mark_);
  // The image and its mask lie side by side, so a 64x32 picture gives a 32x32 mark.
  width_ = mark_.width / 2;
  height_ = mark_.height;
  sizeTo(saved_, width_, height_);
  sizeTo(marked_, width_, height_);
  sizeTo(clean_, width_, height_);
  if (args_.count >= 2) mode_ = args_.fields[1].number;
  if (args_.count >= 3) {
    c_.S[kMarkX] = args_.fields[2].number;
    c_.S[kMarkY] = args_.fields[3].number;
  }
  active_ = true;
  show(c_.S[kMarkX], c_.S[kMarkY]);
}

void CartoonMark::show(int x, int y) {
  // saved_ takes the stage under the mark; marked_ and clean_ both start as copies of it.
  copyRect(c_.surfaces.stage, x, y, width_, height_, saved_, 0, 0);
  copyFrame(saved_, marked_);
  copyFrame(saved_, clean_);
  if (!mark_.empty()) drawSideBySide(marked_, mark_, 0, 0);
  showOnDisplay(marked_, x, y);
  // Imprinted marks also go into the screen surface, so the finished frame holds them as well.
  if (mode_ == Imprinted) copyRect(marked_, 0, 0, width_, height_, c_.surfaces.screen, x, y);
}

// The mark's place comes from the script and may lie anywhere: only the part on the display
// is shown.
void CartoonMark::showOnDisplay(const Surface& from, int x, int y) {
  Surface& display = c_.surfaces.display;
  copyRect(from, 0, 0, width_, height_, display, x, y);
  // Only the part on the display is presented. For example, x = -10 with a width of 32 gives left
  // 0 and right 22, so 22 columns are sent. The 64-bit sums keep x + width from overflowing.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t(x) + width_, display.width);
  const int64_t bottom = std::min<int64_t>(int64_t(y) + height_, display.height);
  if (left < right && top < bottom)
    c_.host.presentRect(display, int(left), int(top), int(right - left), int(bottom - top));
}

void CartoonMark::tick() {
  if (!active_) return;
  const int x = c_.S[kMarkX], y = c_.S[kMarkY];
  if (mode_ == Imprinted) {
    // An imprinted mark puts the clean copy on the display at every tick.
    showOnDisplay(clean_, x, y);
    return;
  }
  // Only every fourth tick redraws, and bit 2 picks the copy: tick 4 shows marked_, tick 8 clean_,
  // tick 12 marked_.
  if (mode_ != Blinking || (c_.flags.timerTickCount & 3) != 0) return;
  showOnDisplay((c_.flags.timerTickCount & 4) != 0 ? marked_ : clean_, x, y);
}

void CartoonMark::remove() {
  if (!active_) return;
  // The stage is put back at the place the variables hold now.
  showOnDisplay(saved_, c_.S[kMarkX], c_.S[kMarkY]);
  active_ = false;
}

}  // namespace corvid
