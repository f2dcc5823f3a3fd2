/*
 * Plays efxanim. efxanim turns the argument text into a period and an order of frame numbers. play
 * loads each numbered frame into the work surface, widened to two screen widths, and paces the
 * frames. drawFrame lays each frame over the screen surface and presents it. busyCount and
 * effectRunning stay raised, and the work surface stays widened, until the loop ends.
 */
#include "gfx/effect_animation.h"

#include <cstdio>

#include "gfx/blend.h"
#include "gfx/effect_arguments.h"
#include "gfx/picture_arguments.h"
#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int kFrameWidth = 2 * kScreenWidth;  // image and mask side by side

}  // namespace

void EffectAnimation::efxanim(std::string_view arguments) {
  const std::string_view periodField = textField(arguments, 1);
  const int32_t period = periodField.empty() ? kDefaultPeriodMs : leadingNumber(periodField);
  length_ = 0;
  // Frame numbers come from field 2 on, at most kMaxFrames of them, and the first empty field ends
  // the list. So "A,50,,3" lists none and falls back to 0 to 99.
  for (int k = 2; length_ < kMaxFrames; ++k) {
    const std::string_view field = textField(arguments, k);
    if (field.empty()) break;
    sequence_[size_t(length_++)] = leadingNumber(field);
  }
  if (length_ == 0) {
    for (int i = 0; i < kMaxFrames; ++i) sequence_[size_t(i)] = i;
    length_ = kMaxFrames;
  }
  play(textField(arguments, 0), period);
}

void EffectAnimation::play(std::string_view name, int32_t period) {
  const EffectSurfaces& s = c_.surfaces;
  ++c_.flags.busyCount;
  c_.flags.effectRunning = true;
  resizeSurface(s.work, kFrameWidth, kScreenHeight);
  FramePacer pacer(c_.host);
  pacer.pacerStart();
  // q moves on by what pacerWait returns rather than by one. The loop also ends when the window
  // closes or a frame picture fails to load.
  for (int q = 0; q < length_ && pacer.windowOpen();) {
    char number[16];
    // Frame numbers are padded to three digits: 7 gives NAME_007, 42 gives NAME_042.
    std::snprintf(number, sizeof number, "_%03d", sequence_[size_t(q)]);
    pictureName_.assign(name);
    pictureName_ += number;
    if (!c_.pictures.loadPicture(pictureName_, s.work).ok()) break;
    drawFrame();
    q += pacer.pacerWait(period);
  }
  // The screen is shown again however the loop ended, even after a missing first frame.
  copyFrame(s.screen, s.display);
  c_.host.present(s.display);
  resizeSurface(s.work, kScreenWidth, kScreenHeight);
  // The count is lowered only when above zero, so it never wraps below 0.
  if (c_.flags.busyCount > 0) --c_.flags.busyCount;
  c_.flags.effectRunning = false;
}

// Each output row: the screen row with the frame's left 800 pixels drawn through its right 800.
// A frame picture of another size is drawn clipped at the top left instead.
void EffectAnimation::drawFrame() {
  const EffectSurfaces& s = c_.surfaces;
  const Surface& frame = s.work;
  // The per-row mask path needs a frame exactly two screens wide and at least a screen tall, and
  // an output surface the screen's size. Anything else takes the clipped side-by-side draw.
  if (frame.width == kFrameWidth && frame.height >= kScreenHeight &&
      s.output.width == kScreenWidth && s.output.height == kScreenHeight) {
    constexpr int kGroups = kScreenWidth * 3 / 8;
    for (int r = 0; r < kScreenHeight; ++r)
      maskRow(s.screen.row(r), frame.row(r), kGroups, frame.at(kScreenWidth, r), s.output.row(r));
  } else {
    if (s.output.width != kScreenWidth || s.output.height != kScreenHeight)
      resizeSurface(s.output, kScreenWidth, kScreenHeight);
    copyFrame(s.screen, s.output);
    drawSideBySide(s.output, frame, 0, 0);
  }
  copyFrame(s.output, s.display);
  c_.host.present(s.display);
}

}  // namespace corvid
