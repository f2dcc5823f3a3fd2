/*
 * Loads the day panel's pictures once, then on each draw builds the panel in its own surface. The
 * stage under the panel comes first, then the base and digits for V1, and "day_ed" or "day_ep" for
 * the two special days. The result goes onto the screen surface at (kX, kY), so the stage copy has
 * to come first or an earlier frame's panel would show through.
 */
#include "screens/day_panel.h"

#include <string>

#include "gfx/blend.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

// A missing picture stays empty and draws nothing.
void load(PictureLoader& pictures, const char* name, Surface& out) {
  out = Surface();
  pictures.loadPicture(name, out);
}

}  // namespace

void DayPanel::loadDayPanel() {
  load(pictures_, "daybase", base_);
  load(pictures_, "day_ep", prologue_);
  load(pictures_, "day_ed", ending_);
  for (int d = 0; d < 10; ++d) load(pictures_, ("dn" + std::to_string(d)).c_str(), digits_[size_t(d)]);
  // Half the width because each picture holds its colour beside its mask; an empty "daybase"
  // leaves the panel empty, and drawing then stops at the guard.
  panel_ = Surface(base_.width / 2, base_.height);
}

void DayPanel::drawDayPanel(int32_t replayKind) {
  if (vars_.S[4] == 0 || replayKind != 0 || vars_.S[79] != 0 || panel_.empty()) return;
  copyRect(stage_, kX, kY, panel_.width, panel_.height, panel_, 0, 0);
  const int32_t day = vars_.V[1];
  if (day > 0 && day <= kLastDay) {
    drawSideBySide(panel_, base_, 0, 0);
    // A tens digit only from day 10 on: day 23 draws "dn2" at kTensX and "dn3" at kUnitsX, while
    // day 7 draws "dn7" alone.
    if (day > 9) drawSideBySide(panel_, digits_[size_t(day / 10)], kTensX, kDigitsY);
    drawSideBySide(panel_, digits_[size_t(day % 10)], kUnitsX, kDigitsY);
  }
  // Days 80 and 90 lie past kLastDay, so no base is drawn under these overlays.
  if (day == kEndingDay) drawSideBySide(panel_, ending_, 0, 0);
  if (day == kPrologueDay) drawSideBySide(panel_, prologue_, 0, 0);
  copyRect(panel_, 0, 0, panel_.width, panel_.height, screen_, kX, kY);
}

}  // namespace corvid
