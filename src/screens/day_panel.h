#pragma once
// The day panel ("calendar"): a small panel in the top left corner of the screen that shows the
// story day held in V1, drawn over the scene whenever the text window is restored. It has no
// state of its own beyond its pictures, loaded once at start-up.

#include <array>
#include <cstdint>

#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "script/variables.h"

namespace corvid {

class DayPanel {
 public:
  static constexpr int kX = 29, kY = 0;             // the panel's place on the screen
  static constexpr int kTensX = 21, kUnitsX = 67;   // the digits' places in the panel
  static constexpr int kDigitsY = 24;
  static constexpr int32_t kLastDay = 79;           // V1 1..79 shows the day's number
  static constexpr int32_t kEndingDay = 80;         // "day_ed"
  static constexpr int32_t kPrologueDay = 90;       // "day_ep"

  DayPanel(PictureLoader& pictures, const VariableSpaces& vars, const Surface& stage,
           Surface& screen)
      : pictures_(pictures), vars_(vars), stage_(stage), screen_(screen) {}

  // loadDayPanel: "daybase", "day_ep", "day_ed" and "dn0" .. "dn9", each colour beside its mask.
  // The panel is half as wide as "daybase" and as high; without "daybase" nothing is drawn.
  void loadDayPanel();

  // drawDayPanel: only while S4 is set, no gallery or recollection scene is replayed
  // (`replayKind` 0) and the text window stands in its first position (S79 0): the stage under
  // the panel, then the panel for V1 over it, goes onto the screen surface.
  void drawDayPanel(int32_t replayKind);

  const Surface& panel() const { return panel_; }

 private:
  PictureLoader& pictures_;
  const VariableSpaces& vars_;
  const Surface& stage_;
  Surface& screen_;
  Surface base_, prologue_, ending_;
  std::array<Surface, 10> digits_;
  Surface panel_;
};

}  // namespace corvid
